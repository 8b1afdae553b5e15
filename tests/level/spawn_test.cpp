// Spawn requests and the spawner rows this layer owns.
#include <gtest/gtest.h>

#include "level_test_support.h"

namespace {

using engine::Vec2;
using level_test::LevelWorld;
using level_test::MapText;

class SpawnTest : public LevelWorld {};

TEST_F(SpawnTest, RequestsWaitInTheQueueInOrder) {
    data->addSp(SpriteType::Bullet, Vec2(10, 20), Vec2(0, 0));
    data->addSp(SpriteType::Normal1, Vec2(30, 40), Vec2(10, 10));
    // Draining drops the references the release pool still holds, so the requests survive only if
    // the queue keeps its own. The count of 1 below confirms that nothing else does.
    engine::ReleasePool::drain();  // the queue alone keeps them
    ASSERT_EQ(data->pendingSpawns.size(), 2u);
    const SpInfo* first = data->pendingSpawns[0];
    const SpInfo* second = data->pendingSpawns[1];
    EXPECT_EQ(first->spriteType, toTag(SpriteType::Bullet));
    EXPECT_EQ(first->position, Vec2(10, 20));
    EXPECT_EQ(second->spriteType, toTag(SpriteType::Normal1));
    EXPECT_EQ(second->position, Vec2(30, 40));
    EXPECT_EQ(second->velocity, Vec2(10, 10));
    EXPECT_EQ(first->refCount(), 1u);
}

TEST_F(SpawnTest, KindsWithoutObjectsAreNotHandled) {
    TileMapLayer* layer = makeLayer(MapText(3, 2));
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    const std::size_t children = layer->children().size();
    // Kinds 43, 44 and 45 satisfy TileMapLayer::ifSpTag, yet createSpAtPos has no object for them
    // and must return false without adding a child.
    for (int kind : {0, 1, 4, 5, 6, 7, 11, 41, 42, 43, 44, 45, 60}) {
        EXPECT_FALSE(layer->createSpAtPos(static_cast<SpriteType>(kind), Vec2(52, 0), Vec2(), Vec2())) << kind;
    }
    EXPECT_EQ(layer->children().size(), children);
    EXPECT_TRUE(data->characters.empty());
}

TEST_F(SpawnTest, StartMarkerOnlyRecordsWhereTheHeroStands) {
    TileMapLayer* layer = makeLayer(MapText(3, 2));
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    const std::size_t children = layer->children().size();
    EXPECT_TRUE(layer->createSpAtPos(SpriteType::HeroStart, Vec2(104, 52), Vec2(), Vec2()));
    // Half a tile is added to x, so the hero stands at the middle of the cell's bottom edge: 104 +
    // 26 = 130.
    EXPECT_EQ(layer->heroStart, Vec2(130, 52));
    EXPECT_TRUE(layer->createSpAtPos(SpriteType::HeroStart, Vec2(104, 52), Vec2(), Vec2(52, 0)));
    // The last argument shifts the result: 130 + 52 = 182. The second call also replaces the first
    // start.
    EXPECT_EQ(layer->heroStart, Vec2(182, 52));
    // The marker is handled, hence true, but leaves no node behind.
    EXPECT_EQ(layer->children().size(), children);
}

}  // namespace
