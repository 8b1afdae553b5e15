/*
 * Runs layouts, timelines, buttons and page views in a headless engine and checks node state after
 * a set number of frames. The base fixture adds a running scene to the shared resource set-up, and
 * the touch tests put their widgets into that scene. Touches go in through the driver, and the
 * widgets' callbacks record what arrives, so a test compares the whole event sequence and clears
 * it between gestures.
 */
#include "engine/headless.h"
#include "engine/renderer.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/resources/resource_fixture.h"

namespace engine {
namespace {

class LayoutTest : public testing::ResourceTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because it sets the resource root and installs the picture hooks
    // that later loads rely on.
    ResourceTest::SetUp();
    scene_ = Scene::create();
    SceneDirector::instance()->runScene(scene_.get());
    driver_.run(1);
  }
  // Members are destroyed in reverse order, so the scene reference is dropped while the driver
  // still exists.
  HeadlessDriver driver_{Size(1136, 640)};
  RefPtr<Scene> scene_;
};

TEST_F(LayoutTest, BuildsTheTreeAndCallsBackForEveryNode) {
  std::vector<std::string> seen;
  Node* root = LayoutLoader::instance().load("node/TestNode.csb", [&](Node* node) { seen.push_back(node->name()); });
  ASSERT_NE(root, nullptr);
  // The callback hears a parent before its children: gem1Sp, which sits inside gemNode, comes
  // after it.
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "panelSp", "startBtn", "titleTxt", "gemNode", "gem1Sp"}));
  EXPECT_EQ(root->contentSize(), Size(200, 100));
  EXPECT_EQ(root->anchor(), Vec2(0.5f, 0.5f));

  auto* start = dynamic_cast<Button*>(root->childByName("startBtn"));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->normalFile(), "css_pics/start.png");
  EXPECT_EQ(start->pressedFile(), "css_pics/start_pressed.png");
  EXPECT_EQ(start->disabledFile(), "css_pics/start_disabled.png");
  EXPECT_EQ(start->contentSize(), Size(40, 20));
  EXPECT_EQ(start->position(), Vec2(100, 30));

  auto* panel = dynamic_cast<Sprite*>(root->childByName("panelSp"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->texture(), nullptr);
  EXPECT_NE(panel->texture()->sourcePath().find("css_pics/panel.png"), std::string::npos);
  EXPECT_EQ(panel->contentSize(), Size(100, 60));
  EXPECT_EQ(panel->localZOrder(), -1);

  auto* title = dynamic_cast<TextWidget*>(root->childByName("titleTxt"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Stage 1");
  EXPECT_EQ(title->label()->textColor(), (Color4{0xff, 0xd3, 0x44, 0xff}));
  EXPECT_EQ(title->label()->outlineWidth(), 2);

  Node* gem = root->childByName("gemNode")->childByName("gem1Sp");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->scaleX(), 0.5f);
  // A missing picture would have left a warning here, so this also covers the files the checks
  // above don't name.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LayoutTest, TimelinePlaysOnceFromAFrame) {
  Node* root = LayoutLoader::instance().load("node/TestNode.csb");
  scene_->addChild(root);
  // The counted reference keeps the timeline valid after the node has dropped the finished action,
  // since isDone is still asked at the end.
  RefPtr<LayoutTimeline> timeline = LayoutLoader::instance().loadTimeline("node/TestNode.csb");
  ASSERT_TRUE(timeline);
  EXPECT_EQ(timeline->durationFrames(), 20);
  root->runAction(timeline.get());
  timeline->playOnceFrom(0);
  Node* panel = root->childByName("panelSp");
  Node* gems = root->childByName("gemNode");
  EXPECT_EQ(panel->scaleX(), 0.0f);
  EXPECT_EQ(panel->opacity(), 0);
  EXPECT_FALSE(gems->isVisible());
  // One driver frame moves the timeline by one frame. The panel's scale goes from 0 at frame 0 to
  // 1 at frame 10, so frame 5 gives 0.5.
  driver_.run(5);
  EXPECT_FLOAT_EQ(panel->scaleX(), 0.5f);
  driver_.run(5);
  EXPECT_FLOAT_EQ(panel->scaleY(), 1.0f);
  EXPECT_EQ(panel->opacity(), 255);
  EXPECT_FALSE(gems->isVisible());
  // Visibility switches instead of blending: the gems are still hidden at frame 10 and shown at
  // frame 15. Their y is 10 there and 20 at frame 20, the last one.
  driver_.run(5);
  EXPECT_TRUE(gems->isVisible());
  EXPECT_FLOAT_EQ(gems->position().y, 10);
  EXPECT_FLOAT_EQ(gems->position().x, 10) << "a value no key sets is left alone";
  driver_.run(5);
  EXPECT_FLOAT_EQ(gems->position().y, 20);
  EXPECT_TRUE(timeline->isDone());
  EXPECT_EQ(root->numberOfRunningActions(), 0u);

  Node* again = LayoutLoader::instance().load("node/TestNode.csb");
  scene_->addChild(again);
  LayoutTimeline* late = LayoutLoader::instance().loadTimeline("node/TestNode.csb");
  // The order is the reverse of the one above, with the start frame chosen before the action runs.
  // No driver frame follows, so the values of frame 10 must be applied without one.
  late->playOnceFrom(10);
  again->runAction(late);
  EXPECT_FLOAT_EQ(again->childByName("panelSp")->scaleX(), 1.0f) << "starts at the given frame";
}

TEST_F(LayoutTest, BrokenLayoutsAndMissingPictures) {
  EXPECT_EQ(LayoutLoader::instance().load("node/None.csb"), nullptr);
  // This has to be an ASSERT, because the next line indexes the vector and must not run when it is
  // empty.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("node/None.csb"), std::string::npos);
  EXPECT_EQ(LayoutLoader::instance().loadTimeline("node/None.csb"), nullptr);

  Button* button = Button::create("css_pics/gone.png");
  ASSERT_NE(button, nullptr) << "a missing picture leaves an empty button";
  EXPECT_EQ(button->normalPictureSize(), Size());
  // The newest warning is read, not a fixed index, as the failed timeline load before it may have
  // added its own.
  EXPECT_NE(warnings.back().find("css_pics/gone.png"), std::string::npos);
}

class WidgetTouchTest : public LayoutTest {
 protected:
  // The button is centred on the given point and measures 40 x 20. All buttons made here write to
  // the same event list, so a test with two of them can't tell from it which one was touched.
  Button* addButton(Vec2 at) {
    Button* button = Button::create("css_pics/start.png", "css_pics/start_pressed.png", "css_pics/start_disabled.png");
    button->setPosition(at);
    button->addTouchCallback([this](Widget*, WidgetTouchEvent e) { events.push_back(e); });
    scene_->addChild(button);
    return button;
  }
  std::vector<WidgetTouchEvent> events;
};

TEST_F(WidgetTouchTest, ReleasedOutsideTheButtonIsNoTap) {
  Button* button = addButton(Vec2(200, 200));  // covers 180..220 x 190..210
  driver_.touchBegan(0, Vec2(205, 205));
  driver_.run(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(button->pictureSprite(1)->isVisible()) << "pressed picture while held";
  // x = 300 is past the right edge at 220, so the release that follows counts as Cancelled and not
  // as Ended.
  driver_.touchMoved(0, Vec2(300, 205));
  driver_.run(1);
  EXPECT_TRUE(button->pictureSprite(0)->isVisible()) << "normal picture once the finger leaves";
  driver_.touchEnded(0, Vec2(300, 205));
  driver_.run(1);
  EXPECT_EQ(events, (std::vector<WidgetTouchEvent>{WidgetTouchEvent::Began, WidgetTouchEvent::Moved,
                                                    WidgetTouchEvent::Cancelled}));
  events.clear();
  // The button's lower left corner is (180, 190). This tap is one unit inside it, and the later
  // one at x = 179 is one unit outside.
  driver_.tap(Vec2(181, 191));
  driver_.run(1);
  EXPECT_EQ(events, (std::vector<WidgetTouchEvent>{WidgetTouchEvent::Began, WidgetTouchEvent::Ended}));
  events.clear();
  driver_.tap(Vec2(179, 191));
  driver_.run(1);
  EXPECT_TRUE(events.empty()) << "a touch beside the button is not its";
}

TEST_F(WidgetTouchTest, DisabledButtonsShowTheirPictureAndIgnoreTouches) {
  Button* button = addButton(Vec2(200, 200));
  button->setEnabled(false);
  // Picture 0 is the normal one, 1 the pressed one and 2 the disabled one. The switch shows at
  // once, with no frame run in between.
  EXPECT_TRUE(button->pictureSprite(2)->isVisible());
  EXPECT_FALSE(button->pictureSprite(0)->isVisible());
  driver_.tap(Vec2(200, 200));
  driver_.run(1);
  EXPECT_TRUE(events.empty());
  // Enabling it again leaves being hidden as the only reason for the next tap to be ignored.
  button->setEnabled(true);
  EXPECT_TRUE(button->pictureSprite(0)->isVisible());
  button->setVisible(false);
  driver_.tap(Vec2(200, 200));
  driver_.run(1);
  EXPECT_TRUE(events.empty()) << "hidden buttons take no touches";
}

TEST_F(WidgetTouchTest, SwallowingDecidesWhetherTheNodeBehindHearsTheTouch) {
  Button* behind = addButton(Vec2(200, 200));
  Button* front = addButton(Vec2(200, 200));
  // A separate counter is needed because the shared list mixes the events of both buttons. The
  // front button, added later at the same place, gets the touch first.
  int behindEvents = 0;
  behind->addTouchCallback([&](Widget*, WidgetTouchEvent) { ++behindEvents; });
  driver_.tap(Vec2(200, 200));
  driver_.run(1);
  EXPECT_EQ(behindEvents, 0);
  front->setSwallowTouches(false);
  driver_.tap(Vec2(200, 200));
  driver_.run(1);
  // One tap is two events, Began and Ended.
  EXPECT_EQ(behindEvents, 2);
}

TEST_F(WidgetTouchTest, PageViewTurnsPagesByDragAndByScroll) {
  PageView* view = PageView::create(Size(400, 300));
  for (int i = 0; i < 3; ++i) {
    view->addPage(LayoutPanel::create());
  }
  view->setIndicatorEnabled(true);
  view->setIndicatorSelectedColor(Color3{255, 211, 68});
  scene_->addChild(view);
  Button* tile = Button::create("css_pics/start.png");
  tile->setPosition(Vec2(200, 150));
  // The tile must let touches through, or the page view behind it would not hear the drag.
  tile->setSwallowTouches(false);
  std::vector<WidgetTouchEvent> tileEvents;
  tile->addTouchCallback([&](Widget*, WidgetTouchEvent e) { tileEvents.push_back(e); });
  view->page(0)->addChild(tile);
  std::vector<std::size_t> turns;
  view->setPageTurnCallback([&](PageView* v) { turns.push_back(v->currentPage()); });
  EXPECT_FALSE(view->swallowsTouches());

  // A drag that starts on a tile turns the page and is no tap on the tile.
  driver_.touchBegan(0, Vec2(200, 150));
  driver_.run(1);
  // Six moves, at x = 190, 160, 130, 100, 70 and 40, drag the page 160 units left in a view 400
  // wide.
  for (float x = 190; x >= 40; x -= 30) {
    driver_.touchMoved(0, Vec2(x, 150));
    driver_.run(1);
  }
  driver_.touchEnded(0, Vec2(40, 150));
  // The extra frames let the page finish sliding before the page and the callback are checked.
  driver_.run(30);
  EXPECT_EQ(view->currentPage(), 1u);
  EXPECT_EQ(turns, std::vector<std::size_t>{1});
  ASSERT_FALSE(tileEvents.empty());
  EXPECT_EQ(tileEvents.back(), WidgetTouchEvent::Cancelled);

  // A short drag springs back and still reports.
  driver_.touchBegan(0, Vec2(200, 150));
  driver_.run(1);
  // Only 30 of 400 units, too little to turn the page, yet the callback still fires and adds a
  // second entry.
  driver_.touchMoved(0, Vec2(170, 150));
  driver_.run(1);
  driver_.touchEnded(0, Vec2(170, 150));
  driver_.run(30);
  EXPECT_EQ(view->currentPage(), 1u);
  EXPECT_EQ(turns.size(), 2u);

  view->scrollToPage(2);
  EXPECT_EQ(view->currentPage(), 2u) << "the new page is current at once";
  driver_.run(30);
  EXPECT_EQ(turns.back(), 2u);
  view->scrollToPage(7);
  EXPECT_EQ(view->currentPage(), 2u) << "past the last page stays on it";

  // The tile is on page 0, so that page has to be back under the tap point. No frame runs before
  // the tap, so the jump must take effect immediately.
  view->jumpToPage(0);
  // Drops the Cancelled left by the drag, so the last event can only come from this tap.
  tileEvents.clear();
  driver_.tap(Vec2(200, 150));
  driver_.run(1);
  EXPECT_EQ(tileEvents.back(), WidgetTouchEvent::Ended) << "a tap on a page's button still works";

  RecordingRenderer renderer;
  SceneDirector::instance()->drawFrame(renderer);
  // Counts draw calls, not dots: the indicator for all three pages is expected in a single solid
  // call made of whole triangles.
  int dots = 0;
  for (const auto& call : renderer.calls) {
    if (call.kind == RecordingRenderer::Kind::Solid && call.source == view) {
      ++dots;
      EXPECT_EQ(call.vertices.size() % 3, 0u);
    }
  }
  EXPECT_EQ(dots, 1);
}

}  // namespace
}  // namespace engine
