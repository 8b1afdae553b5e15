#pragma once

// A plain character that counts the tile reactions it receives (and still
// runs the default ones), for watching Character::step from outside.

#include <new>
#include <string>

#include "characters/character.h"

namespace characters_test {

class ProbeCharacter : public Character {
public:
    // A character of that size showing "empty_tile.png"; anchored at the
    // middle of its feet unless told otherwise. Autoreleased.
    static ProbeCharacter* make(const engine::Size& size, const engine::Vec2& anchor = engine::Vec2(0.5f, 0.f)) {
        auto* c = new (std::nothrow) ProbeCharacter();
        if (!c || !c->initWithFrameName("empty_tile.png")) {
            delete c;
            return nullptr;
        }
        c->autorelease();
        c->setContentSize(size);
        c->setAnchor(anchor);
        return c;
    }

    using Character::meetBottom;
    using Character::meetLeft;
    using Character::meetRight;
    using Character::meetTop;
    void meetTop(TileInfo* tile) override {
        ++tops;
        Character::meetTop(tile);
    }
    void meetBottom(TileInfo* tile) override {
        ++bottoms;
        Character::meetBottom(tile);
    }
    void touchBottom(TileInfo* tile) override {
        ++touches;
        Character::touchBottom(tile);
    }
    void meetLeft(TileInfo* tile) override {
        ++lefts;
        Character::meetLeft(tile);
    }
    void meetRight(TileInfo* tile) override {
        ++rights;
        Character::meetRight(tile);
    }
    void meet() override { ++meets; }

    int tops = 0, bottoms = 0, touches = 0, lefts = 0, rights = 0, meets = 0;
};

}  // namespace characters_test
