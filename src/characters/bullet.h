#pragma once

#include "characters/character.h"

// The player's shot: flies level in the direction the player faces, bounces
// back knocked out from a wall or an enemy, and strikes only once.
class Bullet : public Character {
public:
    /// A bullet facing the player's way, registered in DataStub's
    /// `characters`; autoreleased, null when "bullet.png" is not cached.
    static Bullet* create();

    using Character::meetBottom;
    using Character::meetLeft;
    using Character::meetRight;
    using Character::meetTop;
    void hit(const engine::Vec2& v) override;
    void meetTop(TileInfo* tile) override;
    void meetBottom(TileInfo* tile) override;
    void meetLeft(TileInfo* tile) override;
    void meetRight(TileInfo* tile) override;

    bool hitOnce = false;  // it has struck something
    int shotSpeed = 13;    // points per frame

private:
    bool initBullet();
};
