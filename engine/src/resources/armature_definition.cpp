/*
 * Turns the XML text of an armature into a definition and refuses whatever the animator could not
 * rely on. The root's attributes come first, then its children in file order; each bone or
 * animation is added to the result as soon as it is read, so later elements can be checked against
 * earlier ones by name. Bad attribute values are noted in the attribute reader and tested
 * together, while structural errors end the parse at once. On failure the result is emptied and
 * the error names the source.
 */
#include "engine/resources/armature_definition.h"

#include <pugixml.hpp>

#include <cstdio>

#include "resources/xml_attributes.h"

namespace engine {
namespace {

// The armature passed in holds just the bones read so far, and the checks below depend on that.
bool readBone(pugi::xml_node node, const ArmatureDefinition& armature, BoneDefinition& bone,
              std::string& problem) {
  xml::Attributes a(node);
  bone.name = a.text("name");
  if (bone.name.empty()) {
    problem = "a <bone> has no name";
    return false;
  }
  // Parents and tracks refer to bones by name, so a name must be unique.
  if (armature.boneIndex(bone.name) >= 0) {
    problem = "bone \"" + bone.name + "\" is defined twice";
    return false;
  }
  if (a.has("parent")) {
    // Searching only earlier bones makes a parent's index lower than its child's. That rules out
    // cycles and lets the animator compute world matrices in one pass. An empty parent attribute
    // is an error too, as no bone has an empty name.
    bone.parent = armature.boneIndex(a.text("parent"));
    if (bone.parent < 0) {
      problem = "bone \"" + bone.name + "\": parent \"" + a.text("parent") +
                "\" is not an earlier bone";
      return false;
    }
  }
  bone.rest.x = a.number("x", 0);
  bone.rest.y = a.number("y", 0);
  bone.rest.rotation = a.number("rotation", 0);
  bone.rest.scaleX = a.number("scaleX", 1);
  bone.rest.scaleY = a.number("scaleY", 1);
  bone.z = a.integer("z", 0);
  bone.display = a.text("display");
  bone.anchorX = a.number("anchorX", 0.5f);
  bone.anchorY = a.number("anchorY", 0.5f);
  bone.visible = a.flag("visible", true);
  bone.isCollision = isCollisionBoneName(bone.name);
  if (a.has("box")) {
    float box[4];
    char tail = 0;
    std::string text = a.text("box");
    // The last conversion catches trailing text: "0 0 10 20" converts 4 items, "0 0 10 20 5"
    // converts 5 and is refused. Trailing blanks do no harm.
    if (std::sscanf(text.c_str(), "%f %f %f %f %c", &box[0], &box[1], &box[2], &box[3], &tail) != 4 ||
        box[2] < 0 || box[3] < 0) {
      a.reject("box", "is not \"x y w h\" with w, h >= 0");
    } else if (!bone.isCollision) {
      a.reject("box", "is only allowed on the collision bones c1 to c9");
    } else {
      bone.boxX = box[0];
      bone.boxY = box[1];
      bone.boxWidth = box[2];
      bone.boxHeight = box[3];
    }
  } else if (bone.isCollision) {
    a.reject("box", "is required on a collision bone");
  }
  // Armature::init gives collision bones a plain node instead of a sprite, so there is nothing to
  // show a picture on.
  if (bone.isCollision && !bone.display.empty()) {
    a.reject("display", "is not allowed on a collision bone");
  }
  if (!a.ok()) {
    problem = a.problem();
    return false;
  }
  return true;
}

// Reads one key of a bone's track; the frame may be anything from 0 to the duration, both
// included.
bool readKey(pugi::xml_node node, const BoneDefinition& bone, int duration, BoneKeyframe& key,
             std::string& problem) {
  xml::Attributes a(node);
  if (!a.has("frame")) {
    a.reject("frame", "is required");
  }
  key.frame = a.integer("frame", 0);
  if (key.frame < 0 || key.frame > duration) {
    a.reject("frame", "is outside the animation");
  }
  // Values left out come from the bone's rest pose, not from the key before: with a rest x of 5, a
  // key that sets only y has x 5.
  key.pose.x = a.number("x", bone.rest.x);
  key.pose.y = a.number("y", bone.rest.y);
  key.pose.rotation = a.number("rotation", bone.rest.rotation);
  key.pose.scaleX = a.number("scaleX", bone.rest.scaleX);
  key.pose.scaleY = a.number("scaleY", bone.rest.scaleY);
  // Presence is kept apart from the value, because an empty display is a real switch, to no
  // picture, while a missing one leaves the picture as it was.
  key.changesDisplay = a.has("display");
  key.display = a.text("display");
  key.changesVisible = a.has("visible");
  key.visible = a.flag("visible", true);
  key.ease = a.ease();
  if (!a.ok()) {
    problem = "bone \"" + bone.name + "\": " + a.problem();
    return false;
  }
  return true;
}

bool readAnimation(pugi::xml_node node, const ArmatureDefinition& armature, AnimationDefinition& anim,
                   std::string& problem) {
  xml::Attributes a(node);
  anim.name = a.text("name");
  if (anim.name.empty()) {
    problem = "an <animation> has no name";
    return false;
  }
  if (armature.animationIndex(anim.name) >= 0) {
    problem = "animation \"" + anim.name + "\" is defined twice";
    return false;
  }
  if (!a.has("duration")) {
    a.reject("duration", "is required");
  }
  anim.duration = a.integer("duration", 1);
  // The animator wraps looping frames by this value, so zero cannot be allowed.
  if (anim.duration <= 0) {
    a.reject("duration", "must be positive");
  }
  anim.loop = a.flag("loop", true);
  anim.transition = a.integer("transition", 0);
  if (anim.transition < 0) {
    a.reject("transition", "must not be negative");
  }
  if (!a.ok()) {
    problem = a.problem();
    return false;
  }
  std::string where = "animation \"" + anim.name + "\": ";
  // Only track elements are visited here, and other children are passed over, whereas an unknown
  // element directly under the root is an error.
  for (pugi::xml_node trackNode : node.children("track")) {
    BoneTrack track;
    std::string boneName = trackNode.attribute("bone").value();
    track.bone = armature.boneIndex(boneName);
    if (track.bone < 0) {
      problem = where + "track for unknown bone \"" + boneName + "\"";
      return false;
    }
    // The animator holds one track per bone, so a second would silently replace the first.
    for (const BoneTrack& other : anim.tracks) {
      if (other.bone == track.bone) {
        problem = where + "two tracks for bone \"" + boneName + "\"";
        return false;
      }
    }
    const BoneDefinition& bone = armature.bones[static_cast<size_t>(track.bone)];
    for (pugi::xml_node keyNode : trackNode.children("key")) {
      BoneKeyframe key;
      if (!readKey(keyNode, bone, anim.duration, key, problem)) {
        problem = where + problem;
        return false;
      }
      // Strictly increasing frames let the animator stop at the first later key and keep it from
      // dividing by a zero distance between two keys.
      if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
        problem = where + "bone \"" + boneName + "\": key frames are not in increasing order";
        return false;
      }
      track.keys.push_back(std::move(key));
    }
    // Sampling reads the first and last key without checking that there are any.
    if (track.keys.empty()) {
      problem = where + "track for bone \"" + boneName + "\" has no keys";
      return false;
    }
    anim.tracks.push_back(std::move(track));
  }
  return true;
}

}  // namespace

// Accepts "c1" to "c9"; "c0", "c10" and "C1" are ordinary bones.
bool isCollisionBoneName(const std::string& name) {
  return name.size() == 2 && name[0] == 'c' && name[1] >= '1' && name[1] <= '9';
}

// Returns -1 when no bone has the name; during parsing that covers only the bones read so far.
int ArmatureDefinition::boneIndex(const std::string& boneName) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == boneName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int ArmatureDefinition::animationIndex(const std::string& animationName) const {
  for (size_t i = 0; i < animations.size(); ++i) {
    if (animations[i].name == animationName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool parseArmatureDefinition(const std::string& text, const std::string& sourceName,
                             ArmatureDefinition& out, std::string& error) {
  out = ArmatureDefinition{};
  // Problem text may come from a half-read definition, so the result is cleared here to keep
  // callers from seeing one.
  auto fail = [&](const std::string& problem) {
    error = sourceName + ": " + problem;
    out = ArmatureDefinition{};
    return false;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    return fail(xml::parseProblem(parsed));
  }
  pugi::xml_node root = doc.child("armature");
  if (!root) {
    return fail("not an armature definition (no <armature> element)");
  }
  xml::Attributes a(root);
  out.name = a.text("name");
  int version = a.integer("version", 0);
  out.frameRate = a.number("frameRate", 60);
  if (!a.ok()) {
    return fail(a.problem());
  }
  // A missing version reads as 0 and is refused as well.
  if (version != 1) {
    return fail("unsupported armature version " + std::to_string(version));
  }
  if (out.name.empty()) {
    return fail("the armature has no name");
  }
  // Written as a negation so that a NaN is refused too.
  if (!(out.frameRate > 0)) {
    return fail("frameRate must be positive");
  }
  std::string problem;
  for (pugi::xml_node node : root.children()) {
    std::string kind = node.name();
    if (kind == "bone") {
      // Tracks are resolved to bone indices and rest poses while they are read, so all bones must
      // be known by then.
      if (!out.animations.empty()) {
        return fail("bones must come before the animations");
      }
      BoneDefinition bone;
      if (!readBone(node, out, bone, problem)) {
        return fail(problem);
      }
      out.bones.push_back(std::move(bone));
    } else if (kind == "animation") {
      AnimationDefinition anim;
      if (!readAnimation(node, out, anim, problem)) {
        return fail(problem);
      }
      out.animations.push_back(std::move(anim));
    } else if (node.type() == pugi::node_element) {
      // Comments and other nodes that are not elements fall through unnoticed.
      return fail("unknown element <" + kind + ">");
    }
  }
  return true;
}

}  // namespace engine
