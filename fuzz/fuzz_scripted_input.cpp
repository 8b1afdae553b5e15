// Scripted input files: the parser, then every event delivered at its frame
// to a running scene whose listeners claim every touch and key (touches that
// end without beginning, fingers left down, keys released twice).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/scripted_input.h"
#include "engine/events.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "fuzz_support.h"

namespace {

struct Stage {
    engine::HeadlessDriver driver;
    engine::RefPtr<engine::Scene> scene;
    long touches = 0;
    long keys = 0;

    Stage() {
        scene = engine::Scene::create();
        engine::SceneDirector* director = engine::SceneDirector::instance();
        director->runScene(scene.get());
        engine::TouchListener* touch = engine::TouchListener::create();
        touch->onBegan = [this](const engine::Touch&) { return ++touches > 0; };
        touch->onMoved = touch->onEnded = [this](const engine::Touch&) { ++touches; };
        director->inputDispatcher().addListenerWithSceneGraphPriority(touch, scene.get());
        engine::KeyListener* key = engine::KeyListener::create();
        key->onPressed = key->onReleased = [this](engine::KeyCode) { ++keys; };
        director->inputDispatcher().addListenerWithSceneGraphPriority(key, scene.get());
        driver.run(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptedInput script;
    std::string error;
    if (!script.parse(fuzz::asText(data, size), "fuzz.txt", error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // the message names the file and line
        return 0;
    }
    long previous = 1;
    for (const ScriptedEvent& event : script.events()) {
        if (event.frame < previous) std::abort();  // events come in frame order
        previous = event.frame;
    }

    static std::unique_ptr<Stage> stage = std::make_unique<Stage>();
    engine::SceneDirector* director = engine::SceneDirector::instance();
    // One frame per distinct event frame: the frames between carry no input.
    for (const ScriptedEvent& event : script.events()) {
        if (director->queuedInputCount() > 0 && event.frame > 0) stage->driver.run(1);
        script.deliver(event.frame, *director);
    }
    stage->driver.run(1);
    return 0;
}
