#pragma once

#include <string>

#include "characters/character.h"
#include "engine/geometry.h"

// A character whose look is a skeletal armature (every enemy drawn that way).
// Subclasses give the per-class values through the five getters; creation
// builds the armature from them, anchors the character at its feet and
// registers it in DataStub's `characters`.
class ArmatureCharacter : public Character {
public:
    /// Content size of the character, points.
    virtual engine::Size getContentSizeMy() = 0;
    /// Node tag (a SpriteType value, or one of the enemy-only tags).
    virtual int getTagMy() = 0;
    /// Where the armature sits inside the character, points.
    virtual engine::Vec2 getArmatureOffsetMy() = 0;
    virtual std::string getArmatureNameMy() = 0;
    /// The looping animation started at creation.
    virtual std::string getInitActionMy() = 0;

    /// The armature plays that animation once, with its own transition.
    void playOnce(const std::string& name);

    /// The creation step; false only when the sprite cannot be initialised.
    bool init() override;
};
