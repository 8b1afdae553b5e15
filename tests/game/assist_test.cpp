// The assist options in a level: invincibility (no hurt; a fall puts the
// hero back where he last stood), the mark on the HUD, and wins played with
// an assist recorded as such.
#include <gtest/gtest.h>

#include "app/player_settings.h"
#include "characters/player.h"
#include "engine/text_label.h"
#include "game_world.h"

namespace {

using game_test::flatLevel;
using game_test::GameWorld;
using test_support::MapText;

// Ground, a hole four tiles wide at columns 10 to 13, ground again.
MapText levelWithAHole() {
    MapText map = flatLevel();
    for (int column = 10; column <= 13; ++column) map.item(column, map.height - 1, 0);
    return map;
}

class AssistTest : public GameWorld {
protected:
    void TearDown() override {
        PlayerSettings::setInvincible(false);
        PlayerSettings::setClockStopped(false);
        GameWorld::TearDown();
    }

    // The HUD's "assist" mark is drawn.
    bool assistMarkShown() const {
        for (engine::Node* child : scene->hud->children()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (label != nullptr && label->text() == "assist") return label->isVisible();
        }
        ADD_FAILURE() << "no assist mark";
        return false;
    }
};

TEST_F(AssistTest, AnInvincibleHeroTakesNoHurtAndAFallPutsHimBackWhereHeStood) {
    const struct {
        bool invincible;
        int bloodAfterAHurt;
    } cases[] = {{false, 1}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invincible);
        freshSettings();
        forgetState();
        PlayerSettings::setInvincible(c.invincible);
        ASSERT_NE(play(levelWithAHole()), nullptr);
        Player* hero = scene->player;
        EXPECT_EQ(assistMarkShown(), c.invincible);
        unprotect();
        hero->hurt();
        data->initBloodNum();
        EXPECT_EQ(data->bloodNum, c.bloodAfterAHurt);

        const float groundTop = hero->position().y;
        data->rightPressed = true;
        frame(300);  // into the hole, again and again
        data->rightPressed = false;
        frame(120);
        EXPECT_EQ(hero->isDying, !c.invincible);
        if (c.invincible) {
            EXPECT_EQ(hero->position().y, groundTop) << "not back on the ground";
            EXPECT_LT(hero->position().x, 10 * test_support::kTile) << "not back before the hole";
            EXPECT_EQ(data->bloodNum, 2);
            EXPECT_TRUE(data->assistedAttempt);
        }
        driver->run(1);
    }
}

// A win with an assist on is marked; a later win without one clears it.
TEST_F(AssistTest, AWinIsRecordedAsAssistedOnlyWhileAnAssistWasOn) {
    const struct {
        bool clockStopped;
        bool recorded;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockStopped);
        forgetState();
        PlayerSettings::setClockStopped(c.clockStopped);
        ASSERT_NE(play(flatLevel(14)), nullptr);
        EXPECT_EQ(assistMarkShown(), c.clockStopped);
        data->rightPressed = true;
        driver->runUntil([this] { return data->lastOutcome >= 0; }, 600);
        ASSERT_GE(data->lastOutcome, 0) << "the gate was not reached";
        EXPECT_EQ(data->getAssistedWin(kScratchLevel), c.recorded);
        data->lastOutcome = -1;
    }
}

}  // namespace
