// The settings screen over the title and the pause overlay: what each control
// changes and saves, binding keys, the menus under it left alone, and an
// older settings folder read as it was.
#include <filesystem>
#include <string>

#include "app/player_settings.h"
#include "game/game_scene.h"
#include "screens/begin_scene.h"
#include "screens/menu_focus.h"
#include "screens/pause_layer.h"
#include "screens/quit_confirm_layer.h"
#include "screens/screen_on_display.h"
#include "screens/settings_layer.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using engine::KeyCode;

// Opens the settings screen over the title or the pause overlay and works it by taps and by keys.
// A test finds a control by its name, presses it, and then compares up to three places: the value
// PlayerSettings returns, the number saved in the settings store, and the text on the control.
// Changes add up within a test, so the order of presses and of table rows matters. The remaining
// tests follow the Escape key through stacked screens and load a save folder that lacks the newer
// settings.
class SettingsTest : public ScreensTest {
protected:
    SettingsLayer* openFromTitle() {
        start(BeginScene::createScene());
        BeginScene* title = onScreen<BeginScene>();
        // An ASSERT cannot be used in a function that returns a value, so failure comes back as
        // null and the callers assert on it.
        if (title == nullptr) return nullptr;
        tapNode(title->settingsText());
        return onScreen<SettingsLayer>();
    }

    void press(SettingsLayer* settings, const std::string& control) {
        engine::TextWidget* widget = settings->control(control);
        // This ends only the press, not the calling test, which goes on to its own checks.
        ASSERT_NE(widget, nullptr) << control;
        tapNode(widget);
    }

    // Moves the focus ring onto the control by the arrows, as a player
    // without a mouse would: at most 40 presses.
    bool focusByKeys(SettingsLayer* settings, const std::string& control, KeyCode towards) {
        MenuFocus* focus = findNode<MenuFocus>(settings);
        for (int i = 0; i < 40 && focus != nullptr; ++i) {
            // Looks before it presses, so a control that already has the focus costs no key.
            // Without a MenuFocus in the layer the loop is skipped and the answer is false.
            if (focus->focused() == settings->control(control)) return true;
            key(towards);
        }
        return false;
    }

    double lastVolume(engine::SilentAudioEngine::RequestKind kind) const {
        // Stays at -1 when no request of that kind was made, which no volume expected here comes
        // near. Otherwise each match overwrites the one before and the latest is left.
        double volume = -1.;
        for (const auto& r : audio->requests()) {
            if (r.kind == kind) volume = r.volume;
        }
        return volume;
    }
};

TEST_F(SettingsTest, VolumesStepByTenApplyAtOnceAndAreSaved) {
    SettingsLayer* settings = openFromTitle();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(screenOnDisplay(), "settings");
    // Gives the title's music time to start, since the volume change below is looked for on a
    // playing track.
    frame(5);
    ASSERT_TRUE(musicPlaying());
    press(settings, "musicDown");
    press(settings, "musicDown");
    EXPECT_EQ(PlayerSettings::musicVolume(), 80);
    EXPECT_EQ(store().intValue("music_volume_v1"), 80);
    EXPECT_NEAR(lastVolume(engine::SilentAudioEngine::RequestKind::SetVolume), 0.8, 1e-6) << "the playing track";
    // Ten steps take the volume from 100 to 0; the two extra ones must change nothing.
    for (int i = 0; i < 12; ++i) press(settings, "effectsDown");
    EXPECT_EQ(PlayerSettings::effectsVolume(), 0) << "stops at 0";
    // One step up from 0 gives 10, heard as 0.1. Had the extra presses been counted below zero,
    // this step would not reach 10.
    press(settings, "effectsUp");
    audio->clearRequests();
    data->playSound("Coin");
    EXPECT_NEAR(lastVolume(engine::SilentAudioEngine::RequestKind::Play), 0.1, 1e-6);
}

TEST_F(SettingsTest, EachChoiceCyclesAndIsSavedUnderAVersionedKey) {
    SettingsLayer* settings = openFromTitle();
    ASSERT_NE(settings, nullptr);
    // The rows run in order on one open screen, and a control goes on from where its previous row
    // left it. The game speed goes from 100 to 90 with one press, to 50 with four more, and the
    // next press wraps it round to 100.
    const struct {
        const char* control;
        const char* key;
        int presses;
        int stored;
        const char* shown;
    } cases[] = {
        {"touchButtons", "touch_buttons_v1", 1, 1, "always"},
        {"touchButtons", "touch_buttons_v1", 1, 2, "never"},
        {"touchButtons", "touch_buttons_v1", 1, 0, "automatic"},
        {"fullScreen", "full_screen_v1", 1, 1, "on"},
        {"buttonSize", "touch_button_size_v1", 1, 125, "125 %"},
        {"buttonSize", "touch_button_size_v1", 2, 75, "75 %"},
        {"buttonOpacity", "touch_button_opacity_v1", 3, 25, "25 %"},
        {"buttonOpacity", "touch_button_opacity_v1", 1, 100, "100 %"},
        {"leftHanded", "left_handed_v1", 1, 1, "on"},
        {"gameSpeed", "assist_game_speed_v1", 1, 90, "90 %"},
        {"gameSpeed", "assist_game_speed_v1", 4, 50, "50 %"},
        {"gameSpeed", "assist_game_speed_v1", 1, 100, "100 %"},
        {"clock", "assist_clock_stopped_v1", 1, 1, "stopped"},
        {"invincible", "assist_invincible_v1", 1, 1, "on"},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < c.presses; ++i) press(settings, c.control);
        EXPECT_EQ(store().intValue(c.key), c.stored) << c.control;
        EXPECT_EQ(settings->control(c.control)->text(), c.shown) << c.control;
    }
    // The game speed is back at 100 % by now, so the assists still on are the stopped clock and
    // the invincible hero.
    EXPECT_TRUE(PlayerSettings::anyAssist());
}

// A binding's button waits for the next key; the refusals leave every
// binding as it was, and "Reset keys" brings the first ones back.
TEST_F(SettingsTest, BindingTakesTheNextKeyAndRefusesTakenOnes) {
    SettingsLayer* settings = openFromTitle();
    ASSERT_NE(settings, nullptr);
    // The rows depend on their order. The first gives W to Jump, which is why the third is refused
    // W for Left. K belongs to Fire, so the second slot of Jump keeps J. The pad slot refuses the
    // keyboard's X and a keyboard slot refuses PadNorth, which the pad slot then accepts. Escape
    // leaves Pause on P, while Enter can be bound although it also presses menu controls.
    const struct {
        const char* control;
        PlayAction action;
        int slot;
        KeyCode pressed;
        KeyCode bound;     // afterwards
        const char* says;  // part of the message
    } cases[] = {
        {"bind_jump_1", PlayAction::Jump, 0, KeyCode::W, KeyCode::W, "Jump: W"},
        {"bind_jump_2", PlayAction::Jump, 1, KeyCode::K, KeyCode::J, "already Fire"},
        {"bind_left_1", PlayAction::Left, 0, KeyCode::W, KeyCode::Left, "already Jump"},
        {"bind_fire_pad", PlayAction::Fire, PlayerSettings::kPadSlot, KeyCode::X, KeyCode::PadWest, "pad"},
        {"bind_fire_1", PlayAction::Fire, 0, KeyCode::PadNorth, KeyCode::LeftShift, "keyboard"},
        {"bind_fire_pad", PlayAction::Fire, PlayerSettings::kPadSlot, KeyCode::PadNorth, KeyCode::PadNorth, "Pad Y"},
        {"bind_pause_1", PlayAction::Pause, 0, KeyCode::Escape, KeyCode::P, ""},
        {"bind_right_2", PlayAction::Right, 1, KeyCode::Enter, KeyCode::Enter, "Right: Enter"},
    };
    for (const auto& c : cases) {
        press(settings, c.control);
        EXPECT_TRUE(settings->waitingForKey()) << c.control;
        key(c.pressed);
        EXPECT_FALSE(settings->waitingForKey()) << c.control;
        EXPECT_EQ(PlayerSettings::binding(c.action, c.slot), c.bound) << c.control << " " << engine::keyName(c.pressed);
        EXPECT_NE(settings->message().find(c.says), std::string::npos) << settings->message();
        // Matters most for the Escape row, where the key must end the waiting without also closing
        // the screen.
        EXPECT_NE(onScreen<SettingsLayer>(), nullptr) << "a key being bound closed the settings";
    }
    EXPECT_EQ(settings->control("bind_jump_1")->text(), "W");
    // The rows above changed both a keyboard slot and a pad slot, and the reset has to restore the
    // two kinds.
    press(settings, "resetKeys");
    EXPECT_EQ(PlayerSettings::binding(PlayAction::Jump, 0), KeyCode::Space);
    EXPECT_EQ(PlayerSettings::binding(PlayAction::Fire, PlayerSettings::kPadSlot), KeyCode::PadWest);
    EXPECT_EQ(settings->control("bind_jump_1")->text(), "Space");
}

// By keys alone: down to a control, Return presses it; Escape closes the
// settings and only them (the title does not ask to quit).
TEST_F(SettingsTest, KeysWorkTheSettingsAndEscapeLeavesThemOnly) {
    start(BeginScene::createScene());
    BeginScene* title = onScreen<BeginScene>();
    ASSERT_NE(title, nullptr);
    MenuFocus* titleFocus = findNode<MenuFocus>(title);
    ASSERT_NE(titleFocus, nullptr);
    titleFocus->focusOn(title->settingsText());
    key(KeyCode::Down);  // shows the ring where it is
    key(KeyCode::Enter);
    SettingsLayer* settings = onScreen<SettingsLayer>();
    ASSERT_NE(settings, nullptr);
    key(KeyCode::Down);
    ASSERT_TRUE(focusByKeys(settings, "musicDown", KeyCode::Up));
    // Enter opened the settings, Space presses this control and PadSouth the next one, so three
    // different keys are shown to press what has the focus.
    key(KeyCode::Space);
    EXPECT_EQ(PlayerSettings::musicVolume(), 90);
    ASSERT_TRUE(focusByKeys(settings, "invincible", KeyCode::Down));
    key(KeyCode::PadSouth);
    EXPECT_TRUE(PlayerSettings::invincible());
    key(KeyCode::Escape);
    EXPECT_EQ(onScreen<SettingsLayer>(), nullptr);
    EXPECT_EQ(onScreen<QuitConfirmLayer>(), nullptr) << "the Escape that closed the settings asked to quit";
    EXPECT_EQ(screenOnDisplay(), "title");
    // Shows that Escape does ask to quit on the bare title, so the missing question above was not
    // just a title that ignores the key.
    key(KeyCode::Escape);
    EXPECT_NE(onScreen<QuitConfirmLayer>(), nullptr);
}

// Over the pause overlay: Escape closes the settings, the next one resumes.
TEST_F(SettingsTest, FromThePauseOverlayTheSettingsCloseBackToIt) {
    start(GameScene::createScene(3));
    frame();
    key(KeyCode::Escape);
    PauseLayer* pause = onScreen<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    tapNode(pause->settingsText());
    ASSERT_NE(onScreen<SettingsLayer>(), nullptr);
    EXPECT_EQ(screenOnDisplay(), "settings");
    key(KeyCode::Escape);
    EXPECT_EQ(onScreen<SettingsLayer>(), nullptr);
    ASSERT_NE(onScreen<PauseLayer>(), nullptr) << "one Escape closed two screens";
    // Closing the settings must not resume the level, as the overlay beneath is still up.
    EXPECT_TRUE(data->paused);
    key(KeyCode::Escape);
    EXPECT_EQ(onScreen<PauseLayer>(), nullptr);
    EXPECT_FALSE(data->paused);
}

// A settings folder of the build before these settings: its progress loads as
// it was, every new setting reads as its default, and changing one keeps the
// rest.
TEST_F(SettingsTest, AnOlderSettingsFolderLoadsWithItsValuesAndTheNewDefaults) {
    // The order matters: copy_file throws if the target exists, so the folder has to be empty
    // before the copying, and the loaded flags are cleared afterwards so that the init calls read
    // the copied files.
    world.freshSaveFolder();
    std::filesystem::create_directories(world.saveFolder());
    const std::filesystem::path fixture = std::filesystem::path(QUARN_SOURCE_DIR) / "tests/engine/fixtures/settings_v1";
    for (const auto& file : std::filesystem::directory_iterator(fixture)) {
        std::filesystem::copy_file(file.path(), world.saveFolder() / file.path().filename());
    }
    forgetEverything();
    data->initCoinNum();
    data->initReachLevelNum();
    data->initPlaySound();
    EXPECT_EQ(data->coinNum, 1240);
    EXPECT_EQ(data->reachLevelNum, 13);
    EXPECT_FALSE(data->playSoundOn);
    EXPECT_EQ(PlayerSettings::musicVolume(), 100);
    EXPECT_EQ(PlayerSettings::touchButtons(), TouchButtons::Automatic);
    EXPECT_EQ(PlayerSettings::binding(PlayAction::Jump, 0), KeyCode::Space);
    EXPECT_FALSE(PlayerSettings::anyAssist());
    PlayerSettings::setMusicVolume(40);
    // Together with forgetEverything this acts as a restart: the 40 and the old coins must come
    // from the folder, not from memory.
    engine::SettingsStore::closeShared();  // the next use opens the folder again
    forgetEverything();
    data->initCoinNum();
    EXPECT_EQ(data->coinNum, 1240);
    EXPECT_EQ(PlayerSettings::musicVolume(), 40);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace screens_test
