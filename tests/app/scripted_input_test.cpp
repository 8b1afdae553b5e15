/*
 * Turns text scripts into timed input and plays them into a running scene. Parsing reads one event
 * per line, either a frame number followed by a key, touch or pad command, and keeps the events
 * ordered by frame, or fails with a message that names the file and line. Delivery then hands over
 * the events of one frame at a time, so the caller must deliver a frame before running it. Most
 * tests stop at the parsed list, and the last one follows events through to listeners in a
 * headless scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scripted_input.h"
#include "engine/events.h"
#include "engine/headless.h"
#include "engine/scene.h"
#include "engine/scene_director.h"

namespace {

using Kind = ScriptedEvent::Kind;
using engine::KeyCode;

// The script is out of frame order on purpose: the release at frame 40 is written second but must
// come out last, at index 9. The two events of frame 12 keep their written order, jump at index 1
// and fire at 2. Blank lines, leading spaces and trailing # remarks add no events, so twelve lines
// with text or gaps leave ten.
TEST(ScriptedInput, ReadsTheThreeKindsOfLineAndSortsByFrame) {
    ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.parse("# a run to the right\n"
                            "10 press right\n"
                            "\n"
                            "   40 release right   # let go\n"
                            "12 press jump\n"
                            "12 press fire\n"
                            "20 key down Escape\n"
                            "21 key up escape\n"
                            "30 touch down 1 568 320.5\n"
                            "31 touch move 1 600 -4\n"
                            "32 touch up 1 600 -4\n"
                            "33 press left\n",
                            "run.txt", error))
        << error;
    const std::vector<ScriptedEvent>& e = input.events();
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0].frame, 10);
    EXPECT_EQ(e[0].kind, Kind::KeyDown);
    EXPECT_EQ(e[0].key, KeyCode::Right);
    // A press line names a game action and yields the key behind it, here Space for jump and
    // LeftShift for fire, while a key line names the key itself.
    EXPECT_EQ(e[1].key, KeyCode::Space);
    EXPECT_EQ(e[2].key, KeyCode::LeftShift);
    EXPECT_EQ(e[3].key, KeyCode::Escape);
    EXPECT_EQ(e[4].kind, Kind::KeyUp);
    EXPECT_EQ(e[4].key, KeyCode::Escape);
    EXPECT_EQ(e[5].kind, Kind::TouchDown);
    EXPECT_EQ(e[5].finger, 1);
    EXPECT_EQ(e[5].location, engine::Vec2(568, 320.5f));
    EXPECT_EQ(e[6].kind, Kind::TouchMove);
    EXPECT_EQ(e[7].kind, Kind::TouchUp);
    EXPECT_EQ(e[8].key, KeyCode::Left);
    EXPECT_EQ(e[8].frame, 33);
    EXPECT_EQ(e[9].frame, 40);
    EXPECT_EQ(e[9].kind, Kind::KeyUp);
    EXPECT_EQ(e[9].key, KeyCode::Right);
}

// A script names any key the game knows by its name, in either case: the
// menus' Page Up, Page Down and Pause (the pad's Start) too.
TEST(ScriptedInput, EveryKeyIsNamedByItsName) {
    // None is left out, and the loop relies on kLastKeyCode being the highest code: a key added
    // beyond it would go untested. Going from code to name and back also fails if two keys share a
    // name.
    for (int code = static_cast<int>(KeyCode::None) + 1; code <= static_cast<int>(engine::kLastKeyCode); ++code) {
        const auto key = static_cast<KeyCode>(code);
        EXPECT_EQ(keyCodeFromName(engine::keyName(key)), key) << engine::keyName(key);
    }
    EXPECT_EQ(keyCodeFromName("pagedown"), KeyCode::PageDown);
    EXPECT_EQ(keyCodeFromName("PAUSE"), KeyCode::Pause);
}

// Pad lines drive the game as a controller does, apart from the keyboard.
TEST(ScriptedInput, PadLinesNameEveryButton) {
    const struct {
        const char* button;
        KeyCode key;
    } cases[] = {{"up", KeyCode::PadUp},       {"down", KeyCode::PadDown},   {"left", KeyCode::PadLeft},
                 {"right", KeyCode::PadRight}, {"south", KeyCode::PadSouth}, {"east", KeyCode::PadEast},
                 {"west", KeyCode::PadWest},   {"north", KeyCode::PadNorth}, {"back", KeyCode::PadBack},
                 {"start", KeyCode::PadStart}, {"LB", KeyCode::PadLeftShoulder}, {"rb", KeyCode::PadRightShoulder}};
    for (const auto& c : cases) {
        ScriptedInput input;
        std::string error;
        // The release sits one frame after the press, so sorting by frame fixes which event is at
        // index 0 and which at 1.
        ASSERT_TRUE(input.parse(std::string("5 pad down ") + c.button + "\n6 pad up " + c.button + "\n", "pad.txt", error))
            << error;
        ASSERT_EQ(input.events().size(), 2u);
        EXPECT_EQ(input.events()[0].kind, Kind::KeyDown) << c.button;
        EXPECT_EQ(input.events()[0].key, c.key) << c.button;
        EXPECT_EQ(input.events()[1].kind, Kind::KeyUp) << c.button;
        // Pad buttons reuse KeyDown and KeyUp, so only the key code tells a pad press from a
        // keyboard press.
        EXPECT_TRUE(engine::isPadKey(input.events()[1].key)) << c.button;
    }
}

TEST(ScriptedInput, MalformedLinesAreRejectedWithFileAndLineNumber) {
    // Each row pairs a bad line with text the message must contain. Frame 0 is refused as well as
    // negative ones, and finger 10 is out of range. The values nan and 1e30 read as numbers but
    // are still refused as positions.
    const struct {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"ten press left", "ten"},
        {"0 press left", "frame"},
        {"-3 press left", "-3"},
        {"12", "event"},
        {"12 press", "press"},
        {"12 press up", "up"},
        {"12 hold left", "hold"},
        {"12 press left now", "press"},
        {"12 key down", "key"},
        {"12 key sideways A", "key"},
        {"12 key down Hyper", "Hyper"},
        {"12 touch down 0 10", "touch"},
        {"12 touch tap 0 10 10", "touch"},
        {"12 touch down x 10 10", "finger"},
        {"12 touch down 10 10 10", "finger"},
        {"12 touch down 0 ten 10", "position"},
        {"12 touch down 0 10 nan", "position"},
        {"12 touch down 0 10 1e30", "position"},
        {"12 pad down", "pad"},
        {"12 pad press south", "pad"},
        {"12 pad down select", "select"},
    };
    for (const auto& c : cases) {
        ScriptedInput input;
        std::string error;
        // The bad line is the third, after a good line and a remark, so the expected number 3
        // shows that remarks count as lines.
        const std::string text = std::string("10 press left\n# fine so far\n") + c.line + "\n11 release left\n";
        EXPECT_FALSE(input.parse(text, "bad.txt", error)) << c.line;
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with this prefix.
        EXPECT_EQ(error.rfind("bad.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // One bad line discards the whole script, including the good line already read before it.
        EXPECT_TRUE(input.events().empty());
    }
}

TEST(ScriptedInput, AMissingFileIsNamed) {
    ScriptedInput input;
    std::string error;
    EXPECT_FALSE(input.load("/no/such/dir/run.txt", error));
    EXPECT_NE(error.find("/no/such/dir/run.txt"), std::string::npos);
}

TEST(ScriptedInput, EventsArriveInTheInputStepOfTheirFrame) {
    ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.parse("2 press jump\n4 release jump\n4 touch down 0 100 100\n", "run.txt", error));

    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    engine::SceneDirector* director = engine::SceneDirector::instance();
    director->runScene(scene);
    std::vector<std::string> seen;
    auto* keys = engine::KeyListener::create();
    // During the input step the director still reports the last finished frame, so 1 is added: a
    // key arriving in frame 2 reads 1 here.
    keys->onPressed = [&](KeyCode k) { seen.push_back(std::to_string(director->frameNumber() + 1) + " down " + engine::keyName(k)); };
    keys->onReleased = [&](KeyCode k) { seen.push_back(std::to_string(director->frameNumber() + 1) + " up " + engine::keyName(k)); };
    director->inputDispatcher().addListenerWithSceneGraphPriority(keys, scene);
    auto* touches = engine::TouchListener::create();
    touches->onBegan = [&](const engine::Touch& t) {
        seen.push_back(std::to_string(director->frameNumber() + 1) + " touch " + std::to_string(int(t.location.x)));
        return true;
    };
    director->inputDispatcher().addListenerWithSceneGraphPriority(touches, scene);

    for (long frame = 1; frame <= 5; ++frame) {
        // Delivery comes first because the frame about to run must find its events waiting. With
        // the two calls swapped, the press meant for frame 2 would be recorded as frame 3.
        input.deliver(frame, *director);
        driver.run(1);
    }
    // Frames 1, 3 and 5 add nothing, and the two events of frame 4 arrive in the order they were
    // written.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down Space", "4 up Space", "4 touch 100"}));
}

}  // namespace
