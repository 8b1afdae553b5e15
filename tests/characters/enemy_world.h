#pragma once

// The character world with what the enemy and platform tests share: objects
// made by the spawner as a marker or a request would make them, the player
// data and collision box the frame loop copies into a character, and a
// player arranged to land on something.

#include <gtest/gtest.h>

#include <cstddef>

#include "character_world.h"
#include "engine/resources/armature.h"

namespace characters_test {

class EnemyWorld : public CharacterWorld {
protected:
    // What createSpAtPos makes for kind at the tile whose bottom-left corner
    // is `corner`: the one character it registered, as T (null otherwise).
    template <class T>
    T* spawn(SpriteType kind, const engine::Vec2& corner, const engine::Vec2& velocity = engine::Vec2()) {
        TileMapLayer* layer = data->tileMapLayer;
        EXPECT_NE(layer, nullptr) << "load a map first";
        if (!layer) return nullptr;
        const std::size_t before = data->characters.size();
        EXPECT_TRUE(layer->createSpAtPos(kind, corner, velocity, engine::Vec2())) << toTag(kind);
        EXPECT_EQ(data->characters.size(), before + 1) << toTag(kind);
        if (data->characters.size() != before + 1) return nullptr;
        T* made = dynamic_cast<T*>(data->characters[before]);
        EXPECT_NE(made, nullptr) << "kind " << toTag(kind) << " made another class";
        return made;
    }

    // The collision box the frame loop gives a character: its bounding box,
    // or with an armature the armature's box placed at the character's feet.
    static engine::Rect bodyOf(Character* c) {
        const engine::Rect box = c->boundingBox();
        if (!c->armature) return box;
        const engine::Rect a = c->armature->boundingBox();
        const engine::Vec2 p = c->position();
        return engine::Rect(p.x + a.origin.x - box.size.width / 2.f, p.y + a.origin.y, a.size.width, a.size.height);
    }

    // The player data the frame loop copies in before a character meets it.
    void copyInPlayer(Character* c) {
        Player* p = data->player;
        ASSERT_NE(p, nullptr);
        c->playerPosition = p->position();
        c->playerVelocity = p->velocity;
        c->playerRect = p->boundingBox();
        c->bodyRect = bodyOf(c);
    }

    // The player with its feet `depth` points inside the top of c's body,
    // centred over it and moving down at fallSpeed: a stomp.
    void placeOnTop(Character* c, float depth = 3.f, float fallSpeed = -6.f) {
        Player* p = data->player;
        ASSERT_NE(p, nullptr);
        const engine::Rect body = bodyOf(c);
        p->setPosition(body.midX(), body.maxY() - depth);
        p->velocity = engine::Vec2(0.f, fallSpeed);
        copyInPlayer(c);
    }

    // The player overlapping c's side with its feet below c's body: a touch
    // that is no landing on top, however c moves.
    void placeBeside(Character* c) {
        Player* p = data->player;
        ASSERT_NE(p, nullptr);
        const engine::Rect body = bodyOf(c);
        p->setPosition(body.minX() + 5.f, body.minY() - 10.f);
        p->velocity = engine::Vec2(0.f, 0.f);
        copyInPlayer(c);
    }

    int hitPoints() {
        data->initBloodNum();
        return data->bloodNum;
    }
};

}  // namespace characters_test
