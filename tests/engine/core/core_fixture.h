#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine_test {

// Records the hooks it receives, with the frame number they came in.
class HookLog {
public:
    void add(const std::string& who, const std::string& what) {
        entries.push_back(who + "." + what + "@" + std::to_string(engine::SceneDirector::instance()->frameNumber() + 1));
    }
    std::vector<std::string> entries;
};

// A clean engine per test, and a leak check when the test is over: every
// object the test made must be gone once the director is reset.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        baseline_ = engine::RefCounted::liveCount();
        driver_ = std::make_unique<engine::HeadlessDriver>(engine::Size(1136, 640), &renderer_);
    }
    void TearDown() override {
        driver_.reset();
        engine::ReleasePool::drain();
        EXPECT_EQ(engine::RefCounted::liveCount(), baseline_) << "objects leaked by the test";
    }

    engine::HeadlessDriver& driver() { return *driver_; }
    engine::SceneDirector& director() { return *engine::SceneDirector::instance(); }
    // Runs a new scene and steps one frame so that it is running.
    engine::Scene* startScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runScene(scene);
        driver().run(1);
        return scene;
    }

    engine::RecordingRenderer renderer_;
    // Outlives the scenes, which log until the director is reset.
    HookLog hooks;

private:
    long baseline_ = 0;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

class LoggingScene : public engine::Scene {
public:
    static LoggingScene* create(HookLog* log, const std::string& name) {
        auto* s = engine::makeAutoreleased<LoggingScene>();
        if (s) {
            s->log_ = log;
            s->label_ = name;
        }
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->add(label_, "enter");
    }
    void onEnterTransitionFinished() override {
        Scene::onEnterTransitionFinished();
        log_->add(label_, "enterFinished");
    }
    void onExitTransitionStarting() override {
        Scene::onExitTransitionStarting();
        log_->add(label_, "exitStarting");
    }
    void onExit() override {
        Scene::onExit();
        log_->add(label_, "exit");
    }

private:
    HookLog* log_ = nullptr;
    std::string label_;
};

// A texture-backed sprite of w x h points, without any resource files.
inline engine::Sprite* makeSprite(float w, float h) {
    engine::Texture* texture = engine::Texture::create(static_cast<int>(w), static_cast<int>(h));
    return engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, w, h));
}

}  // namespace engine_test
