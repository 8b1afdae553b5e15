// What the spawner makes for each enemy and platform kind, where it puts it,
// what it tells it, and the tiles a lift marker takes with it.
#include <gtest/gtest.h>

#include <set>

#include "characters/enemies/ghost.h"
#include "characters/enemies/normal1.h"
#include "characters/platforms/lift.h"
#include "engine/resources/tile_map.h"
#include "enemy_world.h"

namespace {

using characters_test::cornerOf;
using characters_test::EnemyWorld;
using characters_test::MapText;
using engine::Vec2;
namespace gid = characters_test::gid;

// Asks the map layer for characters, directly or through markers in a loaded map, and checks which
// object appears, where, and with which starting values. Successful requests go through spawn(),
// which expects exactly one new entry in data->characters; requests that must be refused call
// createSpAtPos() themselves, since spawn() would report the refusal as a failure. The table pairs
// each kind with one of five places, measured from the bottom-left corner of a 52-point tile. The
// marker tests load maps of their own and then inspect the tile layers.
enum class Place { BottomMiddle, Centre, Corner, OrbitTop, TopLeft };

struct SpawnCase {
    SpriteType kind;
    // Written as a number because it can differ from the value of the kind: NormalAttack is tagged
    // 43, yet a request for kind 43 is refused further down.
    int tag;
    Place place;
    float armatureSpeed;  // 0: no armature
};

const SpawnCase kSpawnCases[] = {
    {SpriteType::Bridge, 12, Place::BottomMiddle, 0.f},
    {SpriteType::BatteryAttack, 13, Place::BottomMiddle, 0.4f},
    {SpriteType::Normal1, 15, Place::BottomMiddle, 0.4f},
    {SpriteType::Ghost, 16, Place::OrbitTop, 0.4f},
    {SpriteType::NormalAttack, 43, Place::BottomMiddle, 0.4f},
    {SpriteType::NormalAttack2, 44, Place::BottomMiddle, 0.4f},
    {SpriteType::Fly2, 45, Place::BottomMiddle, 0.4f},
    {SpriteType::Prick, 20, Place::BottomMiddle, 0.4f},
    {SpriteType::Fly, 21, Place::BottomMiddle, 0.4f},
    {SpriteType::JumpWater, 22, Place::BottomMiddle, 0.4f},
    {SpriteType::Mather, 23, Place::BottomMiddle, 0.4f},
    {SpriteType::Sewer, 24, Place::Corner, 1.f},
    {SpriteType::JumpFire, 25, Place::BottomMiddle, 0.4f},
    {SpriteType::Sword, 26, Place::Centre, 0.5f},
    {SpriteType::Lift, 38, Place::TopLeft, 0.f},
    {SpriteType::SideLift, 39, Place::TopLeft, 0.f},
    {SpriteType::DropLift, 40, Place::TopLeft, 0.f},
};

class SpawnerTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        MapText map(16, 8);
        map.ground(0, 15);
        ASSERT_NE(load(map), nullptr);
    }
};

TEST_F(SpawnerTest, EachKindMakesItsClassWithItsTagAtItsPlace) {
    const Vec2 corner = cornerOf(5, 4, 8);
    for (const SpawnCase& c : kSpawnCases) {
        SCOPED_TRACE(toTag(c.kind));
        Character* made = spawn<Character>(c.kind, corner);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->tag(), c.tag);
        EXPECT_EQ(made->parent(), data->tileMapLayer);
        Vec2 expected;
        // For this corner, (260, 156), the places are BottomMiddle (286, 156), Centre (286, 182),
        // OrbitTop (286, 312) and TopLeft (260, 208).
        switch (c.place) {
            case Place::BottomMiddle: expected = corner + Vec2(26.f, 0.f); break;
            case Place::Centre: expected = corner + Vec2(26.f, 26.f); break;
            case Place::Corner: expected = corner; break;
            case Place::OrbitTop: expected = corner + Vec2(26.f, 156.f); break;
            case Place::TopLeft: expected = corner + Vec2(0.f, 52.f); break;
        }
        EXPECT_EQ(made->position(), expected);
        if (c.armatureSpeed > 0.f) {
            ASSERT_NE(made->armature, nullptr);
            EXPECT_EQ(made->armature->speedScale(), c.armatureSpeed);
            // BatteryAttack has an armature with a set speed too, but it is the one kind that need
            // not be playing yet.
            EXPECT_TRUE(made->armature->isPlaying() || c.kind == SpriteType::BatteryAttack);
        }
        EXPECT_FALSE(made->isActive) << "everything waits for the camera, the cannon too";
    }
    // Tags only: asking for them makes nothing.
    for (SpriteType tagOnly : {SpriteType::NormalAttackTag, SpriteType::NormalAttack2Tag, SpriteType::Fly2Tag}) {
        EXPECT_FALSE(data->tileMapLayer->createSpAtPos(tagOnly, corner, Vec2(), Vec2()));
    }
}

TEST_F(SpawnerTest, KindsWithoutAnObjectAreRefused) {
    TileMapLayer* layer = data->tileMapLayer;
    const std::size_t characters = data->characters.size();
    const std::size_t children = layer->children().size();
    for (int kind : {0, 1, 4, 5, 6, 7, 11, 41, 42, 43, 44, 45, 46, 99}) {
        EXPECT_FALSE(layer->createSpAtPos(static_cast<SpriteType>(kind), Vec2(52.f, 52.f), Vec2(), Vec2())) << kind;
    }
    // A refused request must leave no trace in either place: the list of characters or the
    // children of the layer.
    EXPECT_EQ(data->characters.size(), characters);
    EXPECT_EQ(layer->children().size(), children);
}

TEST_F(SpawnerTest, PositionDependentFieldsComeFromThePlace) {
    const Vec2 corner = cornerOf(7, 5, 8);
    const Vec2 p = corner + Vec2(26.f, 0.f);
    auto* ghost = spawn<Ghost>(SpriteType::Ghost, corner);
    ASSERT_NE(ghost, nullptr);
    // The orbit centre is the bottom middle of the tile, not where the ghost starts: it starts 156
    // points, three tiles, above it.
    EXPECT_EQ(ghost->orbitCenter, p);
    auto* lift = spawn<Lift>(SpriteType::DropLift, corner);
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->homePosition, corner + Vec2(0.f, 52.f));
}

// A zero velocity in the request means that none was given, so the walker keeps its own (-1, 0).
// Anything else replaces the whole vector: (0, 3) gives (0, 3), not (-1, 3).
TEST_F(SpawnerTest, Normal1RequestKeepsTheWalkUnlessItCarriesAVelocity) {
    const struct {
        Vec2 velocity;
        Vec2 expected;
    } cases[] = {
        {Vec2(0.f, 0.f), Vec2(-1.f, 0.f)},
        {Vec2(10.f, 10.f), Vec2(10.f, 10.f)},
        {Vec2(0.f, 3.f), Vec2(0.f, 3.f)},
    };
    for (const auto& c : cases) {
        auto* walker = spawn<Normal1>(SpriteType::Normal1, cornerOf(3, 5, 8), c.velocity);
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->velocity, c.expected);
    }
}

TEST_F(SpawnerTest, LiftMarkerTakesTheThreeTilesToItsRightInBothLayers) {
    constexpr std::uint32_t kLiftMarker = 91;
    constexpr std::uint32_t kCoinMarker = 20;
    MapText map(10, 6);
    map.ground(0, 9);
    // Columns 3 to 5 each hold something the lift must take: a solid tile with a coin marker, a
    // tile in the info layer alone, and a block with a heart. Column 6 repeats column 3 just
    // outside the lift's reach, to show where the clearing stops.
    map.item(2, 3, kLiftMarker);
    map.item(3, 3, gid::kSolid).infoTile(3, 3, kCoinMarker);
    map.infoTile(4, 3, gid::kSolid);
    map.item(5, 3, gid::kBlockA).infoTile(5, 3, gid::kHeart);
    map.item(6, 3, gid::kSolid).infoTile(6, 3, kCoinMarker);
    TileMapLayer* layer = load(map);
    ASSERT_NE(layer, nullptr);

    int lifts = 0;
    for (Character* c : data->characters) {
        if (c->tag() == toTag(SpriteType::Lift)) {
            ++lifts;
            continue;
        }
        // Only the coin beyond the lift may have been made.
        EXPECT_GE(c->position().x, 6.f * 52.f) << "tag " << c->tag();
    }
    EXPECT_EQ(lifts, 1);
    EXPECT_TRUE(data->blocksByTile.empty()) << "the block under the lift went before the scan reached it";
    // Starts at 2 because the marker's own tile is cleared along with the three to its right. A
    // gid of 0 is an empty tile.
    for (int column = 2; column <= 5; ++column) {
        SCOPED_TRACE(column);
        const Vec2 coord(static_cast<float>(column), 3.f);
        EXPECT_EQ(layer->itemsLayer->tileGidAt(coord), 0u);
        EXPECT_EQ(layer->infoLayer->tileGidAt(coord), 0u);
    }
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(6.f, 3.f)), gid::kSolid);
}

TEST_F(SpawnerTest, BridgeMarkerTileStaysInTheMap) {
    constexpr std::uint32_t kBridgeTile = 68;
    MapText map(6, 4);
    map.ground(0, 5).item(2, 2, kBridgeTile);
    TileMapLayer* layer = load(map);
    ASSERT_NE(layer, nullptr);
    // Has to be an ASSERT: the next line reads the first element, which an empty list does not
    // have.
    ASSERT_EQ(data->characters.size(), 1u);
    Character* bridge = data->characters[0];
    EXPECT_EQ(bridge->tag(), toTag(SpriteType::Bridge));
    EXPECT_EQ(bridge->position(), cornerOf(2, 2, 4) + Vec2(26.f, 0.f));
    EXPECT_EQ(bridge->anchor(), Vec2(0.5f, 0.f));
    // Unlike the lift marker, which is wiped once its lift exists, this tile must survive the
    // loading.
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(2.f, 2.f)), kBridgeTile);
}

}  // namespace
