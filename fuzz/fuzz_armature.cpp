// Armature definitions: the reader; every animation played and stepped by the
// animator alone; and, for a definition named after a shipped armature, the
// whole armature registered over that armature's picture and sheet, created
// and played as the game plays it.

#include <cstdint>
#include <string>

#include "engine/ref.h"
#include "engine/resources/armature.h"
#include "engine/resources/armature_animator.h"
#include "engine/resources/armature_definition.h"
#include "engine/resources/file_access.h"
#include "fuzz_support.h"

namespace {

// Enough frames to pass the end of a short animation and wrap a loop.
constexpr int kStepsPerAnimation = 90;

bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

void playEveryAnimation(const engine::ArmatureDefinition& definition) {
    engine::ArmatureAnimator animator(definition);
    animator.setSpeedScale(1.5f);
    for (const engine::AnimationDefinition& animation : definition.animations) {
        animator.play(animation.name, engine::kOwnTransition, engine::AnimationLoop::AsDefined);
        for (int step = 0; step < kStepsPerAnimation; ++step) animator.advance();
    }
}

void playArmature(const std::string& name, const engine::ArmatureDefinition& definition) {
    engine::RefPtr<engine::Armature> armature(engine::Armature::create(name));
    if (!armature) return;
    for (const engine::AnimationDefinition& animation : definition.animations) {
        armature->play(animation.name, 4, engine::AnimationLoop::Loop);
        for (int step = 0; step < kStepsPerAnimation / 3; ++step) armature->update(1.f / 60.f);
        for (const engine::BoneDefinition& bone : definition.bones) {
            if (engine::ArmatureBone* live = armature->bone(bone.name)) live->displayBoundingBox();
        }
        armature->armatureBoundingBox();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ArmatureDefinition definition;
    std::string error;
    if (!engine::parseArmatureDefinition(fuzz::asText(data, size), "fuzz.xml", definition, error))
        return fuzz::expectNamed(error, "fuzz.xml");
    playEveryAnimation(definition);

    const std::string& name = definition.name;
    const std::string shipped = "armatures/" + name;
    if (!isPlainName(name) || !engine::FileAccess::instance().exists(shipped + ".xml")) return 0;
    const std::string path = fuzz::writeScratchFile(name + ".xml", data, size);
    if (engine::ArmatureLibrary::instance().registerArmature(shipped + ".pvr.ccz", shipped + ".plist", path)) {
        playArmature(name, definition);
    }
    engine::ArmatureLibrary::instance().clear();
    engine::ReleasePool::drain();
    return 0;
}
