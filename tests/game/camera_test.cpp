// The camera, called directly with the frame loop held still, so each test
// decides where the player is before each call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/quarn_application.h"
#include "app/visible_rect.h"
#include "engine/texture.h"

#include "engine/sprite.h"
#include "game_world.h"

namespace {

using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

constexpr float kScreenWidth = 1136.f;
constexpr int kLevelTiles = 60;
constexpr float kLevelWidth = kLevelTiles * game_test::kTile;

class CameraTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_NE(play(flatLevel(kLevelTiles)), nullptr);
        scene->entered = false;  // the frame loop stands still; the test moves the camera
        hero = scene->player;
    }

    void standAt(float x, float y) {
        hero->setPosition(x, y);
        hero->onGroundFlag = true;
        hero->velocity = Vec2();
    }
    void flyAt(float x, float y, const Vec2& v) {
        hero->setPosition(x, y);
        hero->readyFallSolid();
        hero->velocity = v;
    }
    void follow(int calls = 1) {
        for (int i = 0; i < calls; ++i) scene->playerAtCenter();
    }

    Player* hero = nullptr;
};

TEST_F(CameraTest, StopsAtBothEndsOfTheLevel) {
    standAt(100.f, 52.f);
    scene->setPositionX(-300.f);
    follow(300);
    EXPECT_NEAR(scene->position().x, 0.f, 0.01f);

    standAt(kLevelWidth - 10.f, 52.f);
    float leftmost = 0.f;
    for (int i = 0; i < 400; ++i) {
        follow();
        leftmost = std::min(leftmost, scene->position().x);
    }
    EXPECT_GE(leftmost, -(kLevelWidth - kScreenWidth));
    EXPECT_NEAR(scene->position().x, -(kLevelWidth - kScreenWidth), 0.01f);
}

TEST_F(CameraTest, EasesATenthOfTheWayPerFrame) {
    standAt(1068.f, 52.f);  // centred at a layer x of -500
    scene->setPositionX(0.f);
    follow();
    EXPECT_FLOAT_EQ(scene->position().x, -50.f);
    follow();
    EXPECT_FLOAT_EQ(scene->position().x, -95.f);
}

TEST_F(CameraTest, DoesNotRiseInTheAirAndEasesUpOnLanding) {
    const float rest = scene->fgHeight;
    flyAt(300.f, 600.f, Vec2(0.f, 5.f));
    follow(30);
    EXPECT_EQ(scene->position().y, rest);

    standAt(300.f, 600.f);  // landed 288 above the headroom
    const float target = rest + 312.f - 600.f;
    follow();
    EXPECT_FLOAT_EQ(scene->position().y, rest + (target - rest) / 20.f);
    follow(400);
    EXPECT_NEAR(scene->position().y, target, 0.01f);

    standAt(300.f, 200.f);  // low in the level: back to the rest height
    follow(400);
    EXPECT_NEAR(scene->position().y, rest, 0.01f);
}

TEST_F(CameraTest, FollowsAFallPointForPointUntilTheRestHeight) {
    const float rest = scene->fgHeight;
    scene->setPositionY(rest - 200.f);
    flyAt(300.f, 290.f, Vec2(0.f, -10.f));  // 90 above the screen's bottom
    follow();
    EXPECT_FLOAT_EQ(scene->position().y, rest - 190.f);
    // Higher on the screen the layer holds still.
    flyAt(300.f, 400.f, Vec2(0.f, -10.f));
    follow();
    EXPECT_FLOAT_EQ(scene->position().y, rest - 190.f);
    // Once back at the rest height it stays there.
    scene->setPositionY(rest);
    flyAt(300.f, 50.f, Vec2(0.f, -10.f));
    follow();
    EXPECT_EQ(scene->position().y, rest);
}

TEST_F(CameraTest, HudAndLightStayPutOnTheScreen) {
    standAt(2000.f, 500.f);
    for (int i = 0; i < 50; ++i) {
        follow();
        const Vec2 layer = scene->position();
        EXPECT_EQ(scene->hud->position().x + layer.x, 0.f);
        EXPECT_EQ(scene->hud->position().y + layer.y, 0.f);
        ASSERT_NE(scene->lightSprite, nullptr);
        EXPECT_FLOAT_EQ(scene->lightSprite->position().x + layer.x, scene->lightPosition.x);
        EXPECT_FLOAT_EQ(scene->lightSprite->position().y + layer.y, scene->lightPosition.y);
    }
}

// Walking a long way right, then back: a copy that has gone off the screen on
// the left is moved behind the other one (the far background only while not
// walking left, the near one likewise), and walking left brings copies back
// from the right. The offset changes show from the next call on.
class CameraRecyclingTest : public CameraTest {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_NE(play(flatLevel(kWideLevelTiles)), nullptr);
        scene->entered = false;
        hero = scene->player;
    }

    // The two copies stand side by side, and the first is never off the
    // screen on the left by more than the motion of a frame or two.
    void expectCovered(engine::Sprite* const* copies, float width, float slack) {
        const float first = scene->position().x + copies[0]->position().x;
        const float second = scene->position().x + copies[1]->position().x;
        EXPECT_NEAR(second - first, width, 0.01f);
        EXPECT_GT(first, -width - slack);
        EXPECT_LE(first, slack);
    }

    static constexpr int kWideLevelTiles = 700;
};

TEST_F(CameraRecyclingTest, BackgroundCopiesAreRecycledBothWays) {
    engine::Sprite* const* far = scene->bg1Sprites;
    engine::Sprite* const* near = scene->bg2Sprites;
    ASSERT_NE(far[0], nullptr);
    ASSERT_NE(near[0], nullptr);
    const float farWidth = far[0]->boundingBox().size.width;
    const float nearWidth = near[0]->boundingBox().size.width;
    constexpr float kSpeed = 5.f;
    const float levelEnd = kWideLevelTiles * game_test::kTile - kScreenWidth;

    float x = 600.f;
    float farOffset = scene->bg1Offset, nearOffset = scene->bg2Offset;
    for (; x < levelEnd; x += kSpeed) {
        flyAt(x, 300.f, Vec2(kSpeed, 0.f));
        follow();
        // Going right, offsets only ever grow.
        EXPECT_GE(scene->bg1Offset, farOffset);
        EXPECT_GE(scene->bg2Offset, nearOffset);
        farOffset = scene->bg1Offset;
        nearOffset = scene->bg2Offset;
        expectCovered(far, farWidth, 2.f * kSpeed);
        expectCovered(near, nearWidth, 2.f * kSpeed);
    }
    EXPECT_GE(scene->bg1Offset, farWidth);
    EXPECT_GE(scene->bg2Offset, 10.f * nearWidth);

    for (; x > 600.f; x -= kSpeed) {
        flyAt(x, 300.f, Vec2(-kSpeed, 0.f));
        follow();
        EXPECT_LE(scene->bg1Offset, farOffset);
        EXPECT_LE(scene->bg2Offset, nearOffset);
        farOffset = scene->bg1Offset;
        nearOffset = scene->bg2Offset;
        expectCovered(near, nearWidth, 2.f * kSpeed);
    }
    EXPECT_LT(scene->bg2Offset, nearWidth);
}

// How dark each column of a background picture is: the sum of red, green and
// blue over the opaque pixels of its bottom rows, averaged (0 to 765); -1 for
// a column with none.
std::vector<int> columnDarkness(const engine::Sprite& copy) {
    constexpr int kBottomRows = 40;
    const engine::Texture* texture = copy.texture();
    const engine::Rect r = copy.textureRect();
    std::vector<int> dark;
    if (texture == nullptr || texture->pixels().empty()) return dark;
    const int x0 = static_cast<int>(r.minX()), w = static_cast<int>(r.size.width);
    const int yEnd = static_cast<int>(r.maxY()), yStart = yEnd - kBottomRows;
    for (int x = x0; x < x0 + w; ++x) {
        long sum = 0;
        int count = 0;
        for (int y = yStart; y < yEnd; ++y) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->width()) +
                                   static_cast<std::size_t>(x)) * 4;
            const auto& px = texture->pixels();
            if (px[i + 3] == 0) continue;
            sum += px[i] + px[i + 1] + px[i + 2];
            ++count;
        }
        dark.push_back(count == 0 ? -1 : static_cast<int>(sum / count));
    }
    return dark;
}

// At every scroll position of a full cycle of the near background, each
// screen column shows one of the two copies of each background (no bare
// column), and no column is a dark line between lighter ones (no seam where
// the copies meet).
TEST_F(CameraRecyclingTest, BackgroundsAreSeamlessAndGaplessAtEveryScroll) {
    // Levels 56 to 60 have the five themes.
    for (int level = 56; level <= 60; ++level) {
        SCOPED_TRACE(testing::Message() << "theme " << level % 5);
        ASSERT_NE(play(flatLevel(kWideLevelTiles), level), nullptr);
        scene->entered = false;
        hero = scene->player;
        const engine::Rect visible = VisibleRect::getVisibleRect();
        for (engine::Sprite* const* copies : {scene->bg1Sprites, scene->bg2Sprites}) {
            ASSERT_NE(copies[0], nullptr);
            const std::vector<int> dark = columnDarkness(*copies[0]);
            ASSERT_FALSE(dark.empty());
            const float width = copies[0]->boundingBox().size.width;
            const int columns = static_cast<int>(dark.size());
            const float pointsPerColumn = width / static_cast<float>(columns);
            // The near background scrolls at half the camera's speed: a cycle is two widths.
            for (float d = 0.f; d <= 2.f * width; d += 1.f) {
                standAt(kScreenWidth / 2.f + 600.f + d, 52.f);
                scene->setPositionX(-(600.f + d));  // the camera is where it aims
                follow();
                const float first = scene->position().x + copies[0]->position().x;
                const float second = scene->position().x + copies[1]->position().x;
                ASSERT_NEAR(second - first, width, 0.01f);
                ASSERT_LE(first, visible.minX()) << "bare columns at the left edge, scroll " << d;
                ASSERT_GE(second + width, visible.maxX()) << "bare columns at the right edge, scroll " << d;
                // Where the copies meet, on the screen: the columns next to the
                // join must be no darker than those a little further away.
                if (second < visible.minX() || second >= visible.maxX()) continue;
                const int join = static_cast<int>(std::lround((second - first) / pointsPerColumn));
                auto at = [&](int column) { return dark[static_cast<std::size_t>((column % columns + columns) % columns)]; };
                constexpr int kNear = 2, kFar = 6;  // columns; an outline is two or three wide
                constexpr int kSeamDarkness = 45;   // of 765
                const int around = std::min(at(join - kFar), at(join + kFar));
                for (int k = -kNear; k < kNear; ++k) {
                    if (at(join + k) < 0 || around < 0) continue;
                    ASSERT_GE(at(join + k), around - kSeamDarkness)
                        << "a dark line where the copies meet, screen x " << second << ", scroll " << d;
                }
            }
        }
    }
}

// On every screen shape the camera keeps the hero inside the visible width
// at both ends of the level, and the far background covers the visible area.
TEST_F(CameraTest, KeepsTheHeroInViewAndTheSkyBehindOnEveryScreenShape) {
    const engine::Size windows[] = {{1024, 768}, {960, 640}, {1152, 720}, {1136, 640}, {1560, 720}, {1600, 720}};
    for (const engine::Size& window : windows) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        engine::SceneDirector::instance()->setFrameSize(window);
        applyDesignResolution(window);
        ASSERT_NE(play(flatLevel(kLevelTiles)), nullptr);
        scene->entered = false;
        hero = scene->player;
        const engine::Rect visible = VisibleRect::getVisibleRect();
        for (float x : {12.f, kLevelWidth - 12.f}) {
            standAt(x, 52.f);
            follow(400);
            const float onScreen = scene->position().x + x;
            EXPECT_GE(onScreen, visible.minX()) << "hero at " << x;
            EXPECT_LE(onScreen, visible.maxX()) << "hero at " << x;
            const engine::Sprite* sky = scene->bg1Sprites[0];
            ASSERT_NE(sky, nullptr);
            const float skyBottom = scene->position().y + sky->position().y;
            EXPECT_LE(skyBottom, visible.minY());
            EXPECT_GE(skyBottom + sky->boundingBox().size.height, visible.maxY()) << "a bare band at the top";
        }
    }
}

}  // namespace
