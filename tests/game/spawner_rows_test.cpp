// What the spawner makes of signs, coins, gems and pick-ups, called the way
// the frame loop calls it for a request.
#include <gtest/gtest.h>

#include <string>

#include "game_world.h"

namespace {

using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

// Fixture that plays a flat level and then calls createSpAtPos directly on its tile map layer.
// Each test judges a request by what it adds to data->characters and by the counters it moves.
class SpawnerRowsTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test goes on to use a null
        // layer.
        ASSERT_NE(play(flatLevel()), nullptr);
        layer = data->tileMapLayer;
    }

    // The character the call appended to DataStub's list, or null.
    Character* spawn(SpriteType kind, const Vec2& corner) {
        // The size before the call shows whether exactly one character was added. Null therefore
        // covers both nothing and several, and callers must check it before use.
        const std::size_t before = data->characters.size();
        EXPECT_TRUE(layer->createSpAtPos(kind, corner, Vec2(), Vec2())) << toTag(kind);
        if (data->characters.size() != before + 1) return nullptr;
        return data->characters.back();
    }

    TileMapLayer* layer = nullptr;
};

// The corner is that of a 52-point cell. Signs, bullets and coins sit at its centre, 520 + 26 =
// 546 and 208 + 26 = 234, while hearts, star and clock start half a cell to the left, 520 - 26 =
// 494, standing on their bottom edge.
TEST_F(SpawnerRowsTest, EachKindHasItsPlaceAnchorAndStartingMotion) {
    const Vec2 corner(520.f, 208.f);
    const struct {
        SpriteType kind;
        Vec2 at;
        Vec2 anchor;
        Vec2 velocity;
        bool stopOnLanding;
        bool animated;
    } cases[] = {
        {SpriteType::ArrowRight, {546.f, 234.f}, {0.5f, 0.5f}, {-1.f, 0.f}, false, false},
        {SpriteType::ArrowUpRight, {546.f, 234.f}, {0.5f, 0.5f}, {-1.f, 0.f}, false, false},
        {SpriteType::ArrowDownRight, {546.f, 234.f}, {0.5f, 0.5f}, {-1.f, 0.f}, false, false},
        {SpriteType::BulletPickup, {546.f, 234.f}, {0.5f, 0.5f}, {-1.f, 0.f}, false, false},
        {SpriteType::Coin, {546.f, 234.f}, {0.5f, 0.5f}, {-1.f, 0.f}, false, true},
        {SpriteType::RedCoin, {546.f, 234.f}, {0.5f, 0.5f}, {-1.f, 0.f}, false, true},
        {SpriteType::Heart, {494.f, 208.f}, {0.5f, 0.f}, {2.f, 5.f}, true, true},
        {SpriteType::LifeHeart, {494.f, 208.f}, {0.5f, 0.f}, {2.f, 5.f}, true, true},
        {SpriteType::Star, {494.f, 208.f}, {0.5f, 0.f}, {2.f, 5.f}, false, true},
        {SpriteType::Clock, {494.f, 208.f}, {0.5f, 0.f}, {2.f, 5.f}, true, true},
        {SpriteType::Gem, {546.f, 208.f}, {0.5f, 0.f}, {0.f, 0.f}, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        Character* c = spawn(k.kind, corner);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag(), toTag(k.kind));
        EXPECT_EQ(c->parent(), layer);
        EXPECT_EQ(c->position(), k.at);
        EXPECT_EQ(c->anchor(), k.anchor);
        EXPECT_EQ(c->velocity, k.velocity);
        EXPECT_EQ(c->stopOnLanding, k.stopOnLanding);
        // Kinds without an animation must leave the action name empty.
        EXPECT_EQ(c->currentAction, k.animated ? "live" : "");
    }
}

TEST_F(SpawnerRowsTest, RedCoinsAreNamedInOrder) {
    Character* first = spawn(SpriteType::RedCoin, Vec2());
    Character* second = spawn(SpriteType::RedCoin, Vec2(52.f, 0.f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name(), "coin_red1");
    EXPECT_EQ(second->name(), "coin_red2");
    // The index holds the number the next red coin will get, so after two coins it is 3.
    EXPECT_EQ(layer->redCoinIndex, 3);
}

// With gem 2 taken in this run, the second gem marker places nothing and the
// third still becomes gem3; a fourth is always placed.
TEST_F(SpawnerRowsTest, AGemTakenInThisRunIsNotPlacedAgain) {
    // gemPicked counts from zero while the names count from one, so entry 1 stands for gem2.
    data->gemPicked[1] = true;
    layer->gemIndex = 1;
    Character* first = spawn(SpriteType::Gem, Vec2());
    const std::size_t before = data->characters.size();
    // The request still reports success although nothing is placed, and it uses up number 2, which
    // is why the next gem is gem3.
    EXPECT_TRUE(layer->createSpAtPos(SpriteType::Gem, Vec2(52.f, 0.f), Vec2(), Vec2()));
    EXPECT_EQ(data->characters.size(), before);
    Character* third = spawn(SpriteType::Gem, Vec2(104.f, 0.f));
    Character* fourth = spawn(SpriteType::Gem, Vec2(156.f, 0.f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(first->name(), "gem1");
    EXPECT_EQ(third->name(), "gem3");
    EXPECT_EQ(fourth->name(), "gem4");
}

TEST_F(SpawnerRowsTest, ARisingCoinCountsAtOnceHopsAndGoes) {
    // The count stops at 100: 99 goes up to 100, and 100 stays there.
    const struct {
        int before, after;
    } cases[] = {{10, 11}, {99, 100}, {100, 100}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.before);
        data->setCoinNum(k.before);
        // Without this, the sound of the previous case would be counted too.
        audio->clearRequests();
        Character* coin = spawn(SpriteType::RisingCoin, Vec2(520.f, 208.f));
        ASSERT_NE(coin, nullptr);
        // No frame has run yet, so the coin was counted and stored inside the spawn call itself.
        EXPECT_EQ(data->coinNum, k.after);
        EXPECT_EQ(data->settings().intValue("coin_num"), k.after);
        EXPECT_EQ(soundCount("Coin"), 1);
        EXPECT_EQ(coin->position(), Vec2(546.f, 234.f));
        frame(15);  // half way: at the top of its hop
        EXPECT_FLOAT_EQ(coin->position().y, 234.f + 40.f + 80.f);
        EXPECT_FALSE(coin->toRemove);
        frame(15);
        EXPECT_TRUE(coin->toRemove);
    }
    // A full purse from a rising coin is not exchanged for hit points.
    data->setBloodNum(1);
    // The last case left 100 coins, and with 1 hit point an exchange would show in both numbers.
    frame(3);
    EXPECT_EQ(data->coinNum, 100);
    EXPECT_EQ(data->bloodNum, 1);
}

TEST_F(SpawnerRowsTest, TheBulletPickUpTurnsForever) {
    Character* pickup = spawn(SpriteType::BulletPickup, Vec2(520.f, 208.f));
    ASSERT_NE(pickup, nullptr);
    frame(60);
    // A quarter turn in 60 frames is 1.5 degrees a frame. The action still running afterwards
    // shows that the turning has not ended.
    EXPECT_FLOAT_EQ(pickup->rotation(), 90.f);
    EXPECT_EQ(pickup->numberOfRunningActions(), 1u);
}

}  // namespace
