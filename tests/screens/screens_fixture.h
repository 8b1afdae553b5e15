#pragma once

// The screens run as in the game: the shipped content, the director stepped
// headless frame by frame at 60 per second, a settings store of their own in
// a scratch folder, and a silent audio engine that records every sound asked
// for. Levels the content does not ship yet are copies of a shipped one in a
// scratch folder searched first.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data_stub.h"
#include "characters/broken_brick.h"
#include "characters/player.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "level/sp_info.h"
#include "screens/menu_focus.h"
#include "support/test_world.h"

namespace screens_test {

constexpr int kFramesPerSecond = 60;
// A scene change: the 1.0 s fade through black, plus the frame it starts in.
constexpr int kFadeFrames = 61;

inline int framesOf(float seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5f); }

// The first node of type T in the tree under `root` (root included), depth
// first, or null.
template <class T>
T* findNode(engine::Node* root) {
    if (root == nullptr) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (engine::Node* child : root->children()) {
        if (T* hit = findNode<T>(child)) return hit;
    }
    return nullptr;
}

// The first node of that name under `root`, depth first, or null.
inline engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (root->name() == name) return root;
    for (engine::Node* child : root->children()) {
        if (engine::Node* hit = findNamed(child, name)) return hit;
    }
    return nullptr;
}

// The widget's middle in design points (where a finger would touch it).
inline engine::Vec2 middleOf(engine::Node* node) {
    const engine::Size s = node->contentSize();
    return node->nodeToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.open()) << "cannot make the test's scratch folder";
        audio = &world.audio();
        driver_ = std::make_unique<engine::HeadlessDriver>();
        data = DataStub::getInstance();
        forgetEverything();
    }

    void TearDown() override {
        driver_.reset();  // resets the director: every scene goes
        forgetEverything();
        engine::ReleasePool::drain();
        world.close();
    }

    // A new process: nothing loaded, no level state.
    void forgetEverything() {
        test_support::clearLevelObjects(*data);
        data->reviveCountdownFrozen = false;
        data->lastOutcome = -1;
        for (bool& g : data->gemPicked) g = false;
        data->bloodNumLoaded = data->bulletNumLoaded = data->coinNumLoaded = data->gemNumLoaded = false;
        data->currentLevelNumLoaded = data->reachLevelNumLoaded = false;
        data->playSoundOnLoaded = data->playMusicOnLoaded = false;
        data->reviewTipShowedLoaded = data->tutorialShowedLoaded = false;
        data->currentMusicName.clear();
        data->currentMusicId = engine::AudioEngine::kInvalidId;
        data->assistedAttempt = data->assistedRun = false;
        MenuFocus::noteInput(false);
        MenuFocus::noteKeySource(engine::KeyCode::None);
    }

    // Level `level` becomes a copy of the shipped level `shipped`.
    void provideLevel(int level, int shipped = 2) { world.copyShippedLevel(level, shipped); }

    // Level `level` becomes a file that is not a level.
    void breakLevel(int level) { world.writeLevelFile(level, "not a level"); }

    // Runs the scene as the first one (no fade) and steps one frame.
    void start(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        director()->runScene(scene);
        frame();
    }

    void frame(int count = 1) { driver_->run(static_cast<std::uint64_t>(count)); }
    void seconds(float s) { frame(framesOf(s)); }
    // Lets a scene change that was asked for run to its end (it starts in
    // the frame after the request).
    void finishFade() {
        frame();
        driver_->runUntil([] { return !engine::SceneDirector::instance()->isFading(); }, 2 * kFadeFrames);
        frame();
    }

    // A finger put down and lifted on the point, in the next frame.
    void tap(const engine::Vec2& p) {
        driver_->tap(p);
        frame();
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(middleOf(node));
    }
    // A finger put down (and held) on the point, in the next frame.
    void touchDown(const engine::Vec2& p, int id = 0) {
        driver_->touchBegan(id, p);
        frame();
    }
    void touchUp(const engine::Vec2& p, int id = 0) {
        driver_->touchEnded(id, p);
        frame();
    }
    void key(engine::KeyCode code) {
        driver_->keyDown(code);
        driver_->keyUp(code);
        frame();
    }

    engine::SceneDirector* director() { return engine::SceneDirector::instance(); }
    engine::HeadlessDriver& driver() { return *driver_; }
    // A director of its own for the next case of a table (scenes, fades and
    // an ended game go).
    void restartDirector() {
        driver_.reset();
        driver_ = std::make_unique<engine::HeadlessDriver>();
    }
    engine::Scene* running() { return director()->runningScene(); }
    template <class T>
    T* onScreen() {
        return findNode<T>(running());
    }

    int soundCount(const std::string& name) const { return world.soundCount(name); }
    // Every sound started, as "sound/<name>.ogg", in order.
    std::vector<std::string> played() const {
        std::vector<std::string> files;
        for (const auto& r : audio->requests()) {
            if (r.kind == engine::SilentAudioEngine::RequestKind::Play) files.push_back(r.file);
        }
        return files;
    }
    bool musicPlaying() const {
        return data->currentMusicId != engine::AudioEngine::kInvalidId && audio->isPlaying(data->currentMusicId);
    }

    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    test_support::TestWorld world;
    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::vector<std::string>& warnings = world.warnings;

private:
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace screens_test
