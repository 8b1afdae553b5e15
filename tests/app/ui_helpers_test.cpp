/*
 * Exercises the helpers that screens use to build their interface: matching name suffixes,
 * intersecting rectangles, wiring buttons, playing attention animations and loading layouts. The
 * fixtures build on one another, each running its base's SetUp first and its base's TearDown last.
 * Button and animation tests need a running scene, so they step a headless driver frame by frame,
 * whereas the layout tests write real pictures and a layout into a temporary folder and load them
 * from there.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/headless.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/rgba_image.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/sprite.h"

namespace quarn_test {
namespace {

using engine::Rect;
using engine::Vec2;

using UiHelpersTest = AppTest;

// A suffix longer than the text must give false, as with "Bt" and "Btn", rather than compare out
// of range. An empty suffix matches any text, even an empty one, and "xBtnx" shows that containing
// the suffix is not enough.
TEST_F(UiHelpersTest, EndWith) {
    const struct {
        const char* text;
        const char* suffix;
        bool expected;
    } cases[] = {
        {"levelsBtn", "Btn", true}, {"Btn", "levelsBtn", false}, {"soundDisableSp", "Btn", false},
        {"Btn", "Btn", true},       {"anything", "", true},      {"", "", true},
        {"", "Sp", false},          {"Bt", "Btn", false},        {"xBtnx", "Btn", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data->endWith(c.text, c.suffix), c.expected) << c.text << " / " << c.suffix;
    }
}

// The overlap runs from the larger of the two minimums to the smaller of the two maximums: for
// 0..10 and 5..15 that is 5..10, a size of 5. Swapping the arguments must not change it.
TEST_F(UiHelpersTest, OverlapRect) {
    EXPECT_EQ(data->getOverlapRect(Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(data->getOverlapRect(Rect(5, 5, 10, 10), Rect(0, 0, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(data->getOverlapRect(Rect(0, 0, 10, 10), Rect(2, 3, 4, 5)), Rect(2, 3, 4, 5));

    const Rect sideBySide = data->getOverlapRect(Rect(0, 0, 10, 10), Rect(10, 0, 10, 10));
    EXPECT_EQ(sideBySide.size.width, 0.f);
    EXPECT_EQ(sideBySide.size.height, 10.f);
    const Rect stacked = data->getOverlapRect(Rect(0, 0, 10, 10), Rect(3, 10, 4, 4));
    EXPECT_EQ(stacked.size.height, 0.f);

    // The size is not clamped at zero. Here the smaller right edge is 10 and the larger left edge
    // is 20, so the width is negative, which tells a gap apart from the zero width of rectangles
    // that merely touch.
    const Rect apart = data->getOverlapRect(Rect(0, 0, 10, 10), Rect(20, 0, 10, 10));
    EXPECT_LT(apart.size.width, 0.f);
}

// Puts one button of known size and place into a running scene, so that tests can aim touches at
// it or beside it.
class ButtonEventTest : public UiHelpersTest {
protected:
    void SetUp() override {
        UiHelpersTest::SetUp();
        driver = std::make_unique<engine::HeadlessDriver>();
        scene = engine::Scene::create();
        button = engine::Button::create("");
        button->setContentSize(engine::Size(100, 40));
        button->setPosition(300, 200);  // centred: covers x 250..350, y 180..220
        button->setName("startBtn");
        scene->addChild(button);
        engine::SceneDirector::instance()->runScene(scene);
        // Runs a frame so that the scene is in place before the first touch, then forgets earlier
        // sound requests so that a test sees only the ones it causes.
        driver->run(1);
        audio->clearRequests();
    }
    void TearDown() override {
        driver.reset();
        UiHelpersTest::TearDown();
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::Scene* scene = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(ButtonEventTest, OnlyATouchLiftedOverTheButtonCountsAndTheSoundComesFirst) {
    int taps = 0;
    std::vector<std::string> playedBeforeCallback;
    data->addBtnEvent(scene, "startBtn", [&] {
        ++taps;
        // The list is copied inside the callback because a check made after the tap could not tell
        // whether the sound came before or after it.
        playedBeforeCallback = playedFiles();
    });

    // Presses on the button, then slides to x 500, well past its right edge at 350, before
    // lifting. Neither the callback nor the sound may follow.
    driver->touchBegan(0, Vec2(300, 200));
    driver->run(1);
    driver->touchMoved(0, Vec2(500, 200));
    driver->run(1);
    driver->touchEnded(0, Vec2(500, 200));
    driver->run(1);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(playedFiles().empty());

    // The finger lifts at a different point from where it landed, but (320, 210) is still inside
    // the button, so this counts as one tap.
    driver->touchBegan(0, Vec2(300, 200));
    driver->run(1);
    driver->touchEnded(0, Vec2(320, 210));
    driver->run(1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(playedBeforeCallback, std::vector<std::string>{"sound/Button.ogg"});
}

// Covers a null button, a null parent, a name that no child has and a node of another type. The
// tap then lands on the real startBtn, which must have been given neither a callback nor a sound
// by any of these calls.
TEST_F(ButtonEventTest, MissingButtonsWireNothing) {
    data->addBtnEvent(nullptr, [] { FAIL(); });
    data->addBtnEvent(nullptr, "startBtn", [] { FAIL(); });
    data->addBtnEvent(scene, "noSuchBtn", [] { FAIL(); });
    data->addBtnEvent(engine::Node::create(), [] { FAIL(); });  // not a button
    driver->tap(Vec2(300, 200));
    driver->run(1);
    EXPECT_TRUE(playedFiles().empty());
}

TEST_F(UiHelpersTest, AttentionAnimationsComeBackToTheScaleTheyStartedFrom) {
    // The lambdas capture nothing, so they convert to plain function pointers and let helpers with
    // different parameters share one table.
    const struct {
        const char* name;
        void (*start)(DataStub&, engine::Node*);
        int framesPerCycle;
    } cases[] = {
        {"blink once", [](DataStub& d, engine::Node* n) { d.blinkActionForNodeOnce(n); }, 72},
        {"notice", [](DataStub& d, engine::Node* n) { d.noticeActionForNode(n); }, 60},
        {"expand 1 s", [](DataStub& d, engine::Node* n) { d.expandActionForNode(n, 1.0f); }, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HeadlessDriver driver;
        engine::Scene* scene = engine::Scene::create();
        engine::Node* node = engine::Node::create();
        // The two scales differ from each other and from 1, so an animation that returned to 1, or
        // used one axis for both, would be caught.
        node->setScale(0.7f, 1.3f);
        scene->addChild(node);
        engine::SceneDirector::instance()->runScene(scene);
        driver.run(1);

        c.start(*data, node);
        // A quarter of the cycle, 18 of 72 frames for the blink, lands in mid-swing and proves
        // that the node really moves. The remaining 54 complete the cycle, after which the scale
        // must match exactly, without drift.
        driver.run(c.framesPerCycle / 4);
        EXPECT_NE(node->scaleX(), 0.7f);
        driver.run(c.framesPerCycle - c.framesPerCycle / 4);
        EXPECT_EQ(node->scaleX(), 0.7f);
        EXPECT_EQ(node->scaleY(), 1.3f);
    }
    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    engine::SceneDirector::instance()->runScene(scene);
    driver.run(1);
    data->blinkActionForNodeOnce(node);
    driver.run(72);
    // Returning to the starting scale is not enough for the single blink: its action must also
    // have ended, leaving nothing running on the node.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A folder with layout pictures of known sizes and one layout using them.
class LayoutFixUpTest : public UiHelpersTest {
protected:
    void SetUp() override {
        UiHelpersTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-layout-test-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place with a unique ending, so it needs
        // the string's own writable buffer, and pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The three panel pictures have different sizes, so a sprite's content size reveals which
        // file it was loaded from.
        writePicture("css_pics/panel.png", 30, 20);
        writePicture("old/css_pics/panel.png", 8, 8);  // found under a prefixed path
        writePicture("old/panel.png", 12, 6);
        writePicture("css_pics/start.png", 40, 16);
        writePicture("css_pics/start_pressed.png", 40, 16);
        std::ofstream(root_ + "/FixUp.csb") << R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <node name="root" width="200" height="100">
    <sprite name="panelSp" file="old/css_pics/panel.png" x="10" y="10" anchorX="0" anchorY="1"/>
    <sprite name="plainSp" file="old/panel.png"/>
    <sprite name="panelPic" file="old/css_pics/panel.png"/>
    <button name="startBtn" x="100" y="30" width="90" height="50" normal="css_pics/start.png"
            pressed="css_pics/start_pressed.png"/>
  </node>
</layout>
)";
        // Both caches are emptied after the root changes, since an entry loaded under the same
        // name from another folder would otherwise be served instead of these files.
        engine::FileAccess::instance().setResourceRoot(root_);
        engine::PictureCache::instance().clear();
        engine::LayoutLoader::instance().clearCache();
    }
    void TearDown() override {
        engine::PictureCache::instance().clear();
        engine::LayoutLoader::instance().clearCache();
        std::error_code ignored;
        // Passing an error code keeps a failed removal from throwing out of TearDown, so the base
        // fixture is still torn down.
        std::filesystem::remove_all(root_, ignored);
        UiHelpersTest::TearDown();
    }

    void writePicture(const std::string& name, int width, int height) {
        engine::RgbaImage image;
        image.width = width;
        image.height = height;
        // Four bytes per pixel, so a 30 x 20 picture takes 2400. The value is the same throughout
        // because the tests look only at sizes.
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(engine::encodePng(image, bytes, error)) << error;
        const std::filesystem::path path = std::filesystem::path(root_) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }

    std::string root_;
};

TEST_F(LayoutFixUpTest, SpritesReloadFromTheirLayoutPictureFolderAndButtonsTakeTheirPictureSize) {
    engine::Node* root = data->cssCreateNode("FixUp.csb");
    ASSERT_NE(root, nullptr);

    // The layout names old/css_pics/panel.png, which is 8 x 8, but the sprite must be reloaded
    // from css_pics/panel.png, which is 30 x 20. Its anchor and position have to survive the
    // change of picture.
    auto* panel = dynamic_cast<engine::Sprite*>(root->childByName("panelSp"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->contentSize(), engine::Size(30, 20));
    EXPECT_EQ(panel->anchor(), Vec2(0, 1));
    EXPECT_EQ(panel->position(), Vec2(10, 10));

    // This path has no css_pics folder in it, so the sprite keeps the 12 x 6 picture that the
    // layout named.
    auto* plain = dynamic_cast<engine::Sprite*>(root->childByName("plainSp"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->contentSize(), engine::Size(12, 6));

    // Only names ending in "Sp" are sprites to fix.
    EXPECT_EQ(root->childByName("panelPic")->contentSize(), engine::Size(8, 8));

    auto* start = dynamic_cast<engine::Button*>(root->childByName("startBtn"));
    ASSERT_NE(start, nullptr);
    // The layout asks for 90 x 50, but the size of the normal picture wins. As the layout gives no
    // disabled picture, the normal one fills in for it.
    EXPECT_EQ(start->contentSize(), engine::Size(40, 16));
    EXPECT_EQ(start->pressedFile(), "css_pics/start_pressed.png");
    EXPECT_EQ(start->disabledFile(), "css_pics/start.png");
}

TEST_F(LayoutFixUpTest, AMissingLayoutGivesNullWithOneWarning) {
    // Clearing first makes the count cover this load alone: a missing file must be reported once,
    // by name, and give null.
    warnings.clear();
    EXPECT_EQ(data->cssCreateNode("node/NoSuchNode.csb"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchNode.csb"), std::string::npos);
}

}  // namespace
}  // namespace quarn_test
