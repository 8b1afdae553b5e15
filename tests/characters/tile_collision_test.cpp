// Collision faults a player meets first, on small maps: a block one tile
// high crossed sideways by a box taller than a tile, a narrow gap that stops
// a run dead, a hidden block in a row of blocks that swallows the hero. After
// every step no character overlaps a solid tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "character_world.h"
#include "probe_character.h"

namespace {

using characters_test::CharacterWorld;
using characters_test::MapText;
using characters_test::ProbeCharacter;
using engine::Rect;
using engine::Size;
using engine::Vec2;
namespace gid = characters_test::gid;

const Size kHeroBox(45.f, 90.f);

class TileCollisionTest : public CharacterWorld {
protected:
    // The solid tile (hidden blocks not counted) that the box overlaps, as
    // text, or empty when it overlaps none.
    std::string overlappedTile(const Rect& box) const {
        std::string found;
        data->tileMapLayer->forEachSolidTileIn(box, false, [&](const Rect&, const Vec2& coord, int) {
            found = "tile (" + std::to_string(int(coord.x)) + ", " + std::to_string(int(coord.y)) + ")";
        });
        return found;
    }

    static Rect boxOf(Character* c) { return c->boundingBox(); }
};

TEST_F(TileCollisionTest, SideChecksSeeEveryTileRowTheBoxOverlaps) {
    // One block at column 4, row 4 of 8 (x 208..260, y 156..208); a hero-sized
    // box moves right at 5 with its feet at these heights.
    const struct {
        float feet;
        bool climbs;  // a face this little above the feet is ground
    } cases[] = {
        {100.f, false},  // the block in the box's upper part
        {130.f, false},  // wholly inside the box's height, between its corners
        {180.f, false},  // in its lower part
        {200.f, false},  // 8 points of face above the feet
        {205.f, true},   // 3 points above the feet
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "feet at " << k.feet);
        resetLevelState();
        ASSERT_NE(load(MapText(10, 8).item(4, 4, gid::kSolid)), nullptr);
        ProbeCharacter* c = ProbeCharacter::make(kHeroBox);
        ASSERT_NE(c, nullptr);
        c->setPosition(Vec2(160.f, k.feet));
        c->velocity = Vec2(5.f, 0.f);
        c->acceleration = Vec2();
        data->tileMapLayer->addChild(c);
        float furthest = 0.f;
        for (int i = 0; i < 12; ++i) {
            c->step();
            furthest = std::max(furthest, c->position().x);
            ASSERT_EQ(overlappedTile(boxOf(c)), "") << "step " << i + 1;
        }
        if (k.climbs) {
            EXPECT_EQ(c->rights, 0);
            EXPECT_EQ(c->position().y, 208.f);
            EXPECT_EQ(c->position().x, 220.f);
        } else {
            // Stopped flush against the block, then turned back.
            EXPECT_EQ(c->rights, 1);
            EXPECT_EQ(furthest, 208.f - kHeroBox.width / 2.f);
        }
    }
}

TEST_F(TileCollisionTest, RunningJumpNeverCarriesTheHeroThroughABlockRow) {
    // A floating row of solid tiles, columns 6 to 9 of row 5 of 10
    // (y 208..260), above flat ground. From each take-off the hero runs at
    // full speed and holds jump for 18 frames.
    for (float takeOff : {60.f, 120.f, 160.f, 200.f, 240.f, 280.f}) {
        SCOPED_TRACE(testing::Message() << "take-off at " << takeOff);
        resetLevelState();
        MapText map(16, 10);
        map.ground(0, 15);
        for (int c = 6; c <= 9; ++c) map.item(c, 5, gid::kSolid);
        ASSERT_NE(load(map), nullptr);
        Player* hero = addPlayer(Vec2(takeOff, 52.f));
        hero->velocity = Vec2(5.f, 0.f);
        hero->pendingVelocity = hero->velocity;
        data->rightPressed = true;
        for (int i = 0; i < 90; ++i) {
            if (i < 18) hero->jumpKeep();
            hero->step();
            ASSERT_EQ(overlappedTile(boxOf(hero)), "") << "frame " << i + 1 << " at " << hero->position().x << ", "
                                                       << hero->position().y;
        }
        data->rightPressed = false;
    }
}

TEST_F(TileCollisionTest, NarrowGapIsRunAcrossAtFullSpeed) {
    // The gap is column 5: an empty cell of the ground, or a hidden block in
    // a floating row of blocks (the hero's feet do not see hidden blocks).
    const struct {
        const char* name;
        int row;                 // of 8; 7 is the bottom row
        std::uint32_t gapTile;
    } cases[] = {
        {"empty cell in the ground", 7, 0},
        {"hidden block in a floating row", 4, gid::kHiddenBlock},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        resetLevelState();
        MapText map(14, 8);
        for (int c = 0; c <= 13; ++c) map.item(c, k.row, c == 5 ? k.gapTile : gid::kSolid);
        ASSERT_NE(load(map), nullptr);
        const float top = static_cast<float>(8 - k.row) * 52.f;
        Player* hero = addPlayer(Vec2(130.f, top));
        hero->velocity = Vec2(5.f, 0.f);
        hero->pendingVelocity = hero->velocity;
        data->rightPressed = true;
        hero->step();
        while (hero->position().x < 420.f) {
            hero->step();
            ASSERT_EQ(hero->velocity.x, 5.f) << "at x " << hero->position().x;
            ASSERT_GT(hero->position().y, top - 6.f) << "at x " << hero->position().x;
            ASSERT_EQ(overlappedTile(boxOf(hero)), "") << "at x " << hero->position().x;
        }
        EXPECT_TRUE(hero->onGround());
        EXPECT_EQ(hero->position().y, top);
        data->rightPressed = false;
    }
}

}  // namespace
