/*
 * Fills and searches the armature model, checks it and prints it as XML. Animations are built
 * through addAnimation, track and key; validate then reports the first broken rule, while
 * definitionXml writes what it is given without checking. Many values equal to the struct defaults
 * are left out of the text, so a reader must assume the same defaults.
 */
#include "rig.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace rig {
namespace {

std::string number(float v) {
  // Rounded to a thousandth; trailing zeros dropped; never "-0".
  const double rounded = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  char buf[32];
  // -0.0004 rounds to negative zero, which compares equal to 0.0 and is replaced. 12.5 prints as
  // 12.500 and is cut to 12.5; 100.000 loses zeros only as far as the dot, then the dot itself,
  // and stays 100.
  std::snprintf(buf, sizeof buf, "%.3f", rounded == 0.0 ? 0.0 : rounded);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Works in one pass over the input, so the & of an entity just written isn't escaped again.
// Apostrophes can stay because attributes are written in double quotes.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

const char* easeName(Ease e) {
  switch (e) {
    case Ease::Linear: return "linear";
    case Ease::In: return "in";
    case Ease::Out: return "out";
    case Ease::InOut: return "inOut";
    case Ease::Step: return "step";
  }
  return "linear";
}

bool isCollisionName(const std::string& name) {
  // Matches exactly c1 to c9, not c0 or c10. The size test comes first and guards the index
  // accesses.
  return name.size() == 2 && name[0] == 'c' && name[1] >= '1' && name[1] <= '9';
}

void writeBone(std::ostringstream& s, const Bone& b) {
  s << "  <bone name=\"" << escaped(b.name) << '"';
  if (!b.parent.empty()) s << " parent=\"" << escaped(b.parent) << '"';
  // Compares the unrounded value, so an x of 0.0004 is still written, as 0.
  if (b.x != 0.0f) s << " x=\"" << number(b.x) << '"';
  if (b.y != 0.0f) s << " y=\"" << number(b.y) << '"';
  if (b.rotation != 0.0f) s << " rotation=\"" << number(b.rotation) << '"';
  if (b.scaleX != 1.0f) s << " scaleX=\"" << number(b.scaleX) << '"';
  if (b.scaleY != 1.0f) s << " scaleY=\"" << number(b.scaleY) << '"';
  if (b.z != 0) s << " z=\"" << b.z << '"';
  if (!b.display.empty()) {
    s << " display=\"" << escaped(b.display) << '"';
    s << " anchorX=\"" << number(b.anchorX) << "\" anchorY=\"" << number(b.anchorY) << '"';
  }
  if (!b.visible) s << " visible=\"false\"";
  if (b.box) {
    s << " box=\"" << number(b.box->x) << ' ' << number(b.box->y) << ' ' << number(b.box->width) << ' '
      << number(b.box->height) << '"';
  }
  s << "/>\n";
}

void writeKey(std::ostringstream& s, const Key& k) {
  s << "      <key frame=\"" << k.frame << '"';
  // Tests for a set value, not for a default: an x of 0 must be written, because a missing x means
  // the bone's rest value.
  if (k.x) s << " x=\"" << number(*k.x) << '"';
  if (k.y) s << " y=\"" << number(*k.y) << '"';
  if (k.rotation) s << " rotation=\"" << number(*k.rotation) << '"';
  if (k.scaleX) s << " scaleX=\"" << number(*k.scaleX) << '"';
  if (k.scaleY) s << " scaleY=\"" << number(*k.scaleY) << '"';
  if (k.display) s << " display=\"" << escaped(*k.display) << '"';
  if (k.visible) s << " visible=\"" << (*k.visible ? "true" : "false") << '"';
  if (k.ease != Ease::Linear) s << " ease=\"" << easeName(k.ease) << '"';
  s << "/>\n";
}

}  // namespace

Track& Animation::track(const std::string& bone) {
  for (Track& t : tracks) {
    if (t.bone == bone) return t;
  }
  tracks.push_back(Track{bone, {}});
  // The reference holds only until another track is added, since the vector may move its elements.
  return tracks.back();
}

Key& Animation::key(const std::string& bone, int frame) {
  Track& t = track(bone);
  auto it = t.keys.begin();
  while (it != t.keys.end() && it->frame < frame) ++it;
  // Asking again for an existing frame returns the same key, so values can be added over several
  // calls. Otherwise the new key goes before the first later one, such as 4 between 0 and 8, which
  // keeps the order that interpolate and validate need. Inserting may move the keys, so set values
  // at once rather than keep the reference.
  if (it != t.keys.end() && it->frame == frame) return *it;
  Key k;
  k.frame = frame;
  return *t.keys.insert(it, k);
}

const Bone* Armature::findBone(const std::string& boneName) const {
  for (const Bone& b : bones) {
    if (b.name == boneName) return &b;
  }
  return nullptr;
}

// The pointer leads into bones, so adding a bone may leave it dangling.
Bone* Armature::findBone(const std::string& boneName) {
  for (Bone& b : bones) {
    if (b.name == boneName) return &b;
  }
  return nullptr;
}

const Animation* Armature::findAnimation(const std::string& animationName) const {
  for (const Animation& a : animations) {
    if (a.name == animationName) return &a;
  }
  return nullptr;
}

Animation& Armature::addAnimation(const std::string& animationName, int duration, bool loop, int transition) {
  // A repeated name is accepted here and only rejected by validate. The reference lasts until the
  // next animation is added.
  animations.push_back(Animation{animationName, duration, loop, transition, {}});
  return animations.back();
}

std::string definitionXml(const Armature& a) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s << "<armature name=\"" << escaped(a.name) << "\" version=\"1\" frameRate=\"60\">\n";
  for (const Bone& b : a.bones) writeBone(s, b);
  for (const Animation& anim : a.animations) {
    s << "  <animation name=\"" << escaped(anim.name) << "\" duration=\"" << anim.duration << "\" loop=\""
      << (anim.loop ? "true" : "false") << '"';
    if (anim.transition != 0) s << " transition=\"" << anim.transition << '"';
    s << ">\n";
    for (const Track& t : anim.tracks) {
      s << "    <track bone=\"" << escaped(t.bone) << "\">\n";
      for (const Key& k : t.keys) writeKey(s, k);
      s << "    </track>\n";
    }
    s << "  </animation>\n";
  }
  s << "</armature>\n";
  return s.str();
}

std::string validate(const Armature& a) {
  std::set<std::string> seen;
  for (const Bone& b : a.bones) {
    if (b.name.empty()) return "a bone without a name";
    // The name goes in before the parent is looked up, so a bone naming itself as parent passes
    // the next test and gets its own message below.
    if (!seen.insert(b.name).second) return "bone " + b.name + " defined twice";
    if (!b.parent.empty() && seen.count(b.parent) == 0) return "bone " + b.name + " listed before its parent";
    if (b.parent == b.name) return "bone " + b.name + " is its own parent";
    if (b.box && !isCollisionName(b.name)) return "box on bone " + b.name;
    if (isCollisionName(b.name) && !b.display.empty()) return "collision bone " + b.name + " has a display";
    if (isCollisionName(b.name) && !b.box) return "collision bone " + b.name + " has no box";
  }
  std::set<std::string> names;
  for (const Animation& anim : a.animations) {
    if (!names.insert(anim.name).second) return "animation " + anim.name + " defined twice";
    if (anim.duration <= 0) return "animation " + anim.name + " has no length";
    std::set<std::string> tracked;
    for (const Track& t : anim.tracks) {
      if (a.findBone(t.bone) == nullptr) return "animation " + anim.name + " tracks unknown bone " + t.bone;
      if (!tracked.insert(t.bone).second) return "animation " + anim.name + " tracks " + t.bone + " twice";
      // Starting at -1 lets frame 0 through but no negative frame, and the <= below also rejects
      // repeated frames. A key at the duration itself is valid, like frame 16 of prick's 16-frame
      // run.
      int last = -1;
      for (const Key& k : t.keys) {
        if (k.frame <= last || k.frame > anim.duration) {
          return "animation " + anim.name + ", bone " + t.bone + ": key frame " + std::to_string(k.frame) +
                 " out of order or past the end";
        }
        last = k.frame;
      }
    }
  }
  return {};
}

}  // namespace rig
