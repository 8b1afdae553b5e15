/*
 * Implements the touch widgets and the paging view built on them. Widget follows one touch at a
 * time by its id, turns it into a pressed and highlighted state, and reports each event first to
 * the onTouch hook and then to the registered callbacks. Button, TextWidget and LayoutPanel add
 * pictures, a fitted label and a plain area. PageView moves a container of pages from that same
 * hook: a drag shifts the container, settle chooses a page, and update slides to it over a fixed
 * number of frames.
 */
#include "engine/resources/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/scene_director.h"

namespace engine {
namespace {

constexpr float kDragStartDistance = 10.0f;   // points before a page view takes a touch
constexpr float kPageTurnFraction = 0.25f;    // of the page width a drag needs to turn the page
constexpr int kScrollFrames = 18;             // 0.3 s
constexpr float kDotRadius = 6.0f;            // points
constexpr float kDotSpacing = 24.0f;          // points between dot centres
constexpr float kDotBottomMargin = 24.0f;     // points from the bottom edge
constexpr int kDotSides = 12;

// Goes through plain nodes as well, so a widget nested inside a node that is not a widget is also
// reached.
void cancelDescendantTouches(Node* node) {
  for (Node* child : node->children()) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
      widget->cancelTouch();
    }
    cancelDescendantTouches(child);
  }
}

}  // namespace

// ---- Widget ----

bool Widget::init() {
  if (!Node::init()) {
    return false;
  }
  setAnchor(Vec2(0.5f, 0.5f));
  listener_ = TouchListener::create();
  listener_->setSwallowTouches(true);
  // The callbacks hold a plain this: a counted reference would let the widget keep itself alive
  // through its own listener.
  listener_->onBegan = [this](const Touch& t) { return began(t); };
  listener_->onMoved = [this](const Touch& t) { moved(t); };
  listener_->onEnded = [this](const Touch& t) { ended(t); };
  listener_->onCancelled = [this](const Touch& t) { cancelled(t); };
  return true;
}

void Widget::onEnter() {
  Node::onEnter();
  // Removal with cleanup drops the listener; a widget added again gets it back.
  if (!listener_->isRegistered()) {
    SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(listener_.get(), this);
  }
}

void Widget::addTouchCallback(TouchCallback callback) {
  // Empty callbacks are dropped here because report calls each entry without testing it.
  if (callback) {
    callbacks_.push_back(std::move(callback));
  }
}

void Widget::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

bool Widget::swallowsTouches() const { return listener_->swallowsTouches(); }

// The point is brought into the widget's own space, so rotation and scale are allowed for and a
// plain rectangle is enough.
bool Widget::hitTest(const Vec2& world) const {
  Vec2 local = worldToNodeSpace(world);
  return Rect(Vec2(), contentSize()).containsPoint(local);
}

// Hiding any ancestor makes the widget unreachable, and so does a point outside an enclosing page
// view, such as a button on a page that is scrolled away. A page view skips the clip test for
// itself, since callers test their own bounds with hitTest where they need it.
bool Widget::shownAndReachable(const Vec2& world) const {
  for (const Node* node = this; node != nullptr; node = node->parent()) {
    if (!node->isVisible()) {
      return false;
    }
    // A page view shows only what lies inside it.
    auto* view = node != this ? dynamic_cast<const PageView*>(node) : nullptr;
    if (view != nullptr && !view->hitTest(world)) {
      return false;
    }
  }
  return true;
}

// onPressChanged runs only on a real change, so a finger moving about inside the widget does not
// refresh its look each time.
void Widget::setPress(bool pressed, bool highlighted) {
  if (pressed != pressed_ || highlighted != highlighted_) {
    pressed_ = pressed;
    highlighted_ = highlighted;
    onPressChanged();
  }
}

Vec2 Widget::worldMiddle() const {
  const Size size = contentSize();
  return nodeToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
}

// A negative touchId_ means that no finger holds the widget. The middle of the widget stands in
// for the touch point.
bool Widget::canBeActivated() const {
  return touchEnabled_ && enabled_ && touchId_ < 0 && shownAndReachable(worldMiddle());
}

// Acts as a tap without a finger. The press state and touchId_ stay untouched, so the widget does
// not look pressed, and Ended follows even if the Began callback disables it.
bool Widget::activate() {
  if (!canBeActivated()) {
    return false;
  }
  Touch tap;
  tap.id = -1;
  tap.location = tap.previousLocation = tap.startLocation = worldMiddle();
  // The Began callback may drop the last other reference, and the widget is still needed for
  // Ended.
  RefPtr<Widget> keep(this);
  report(WidgetTouchEvent::Began, tap);
  report(WidgetTouchEvent::Ended, tap);
  return true;
}

void Widget::report(WidgetTouchEvent event, const Touch& touch) {
  onTouch(event, touch);
  // A callback may remove or disable this widget: keep it and the list alive.
  RefPtr<Widget> keep(this);
  // Because a copy is walked, a callback added during an event is first called at the next one.
  std::vector<TouchCallback> callbacks = callbacks_;
  for (const TouchCallback& callback : callbacks) {
    callback(this, event);
  }
}

// Returning true claims the touch. While one finger holds the widget, a second one is refused.
bool Widget::began(const Touch& touch) {
  lastTouch_ = touch;
  if (!touchEnabled_ || !enabled_ || touchId_ >= 0 || !shownAndReachable(touch.location) || !hitTest(touch.location)) {
    return false;
  }
  // The id is stored before anything is reported, so a callback can already cancel this touch.
  touchId_ = touch.id;
  setPress(true, true);
  report(WidgetTouchEvent::Began, touch);
  return true;
}

void Widget::moved(const Touch& touch) {
  if (touch.id != touchId_) {
    return;
  }
  lastTouch_ = touch;
  // Sliding off the widget removes the highlight but keeps the press; sliding back restores it.
  setPress(true, hitTest(touch.location));
  report(WidgetTouchEvent::Moved, touch);
}

void Widget::ended(const Touch& touch) {
  if (touch.id != touchId_) {
    return;
  }
  lastTouch_ = touch;
  // Lifting the finger outside, or over a widget disabled during the touch, is reported as
  // Cancelled and so does not count as a tap.
  bool over = hitTest(touch.location) && enabled_;
  // The touch is released before the report, because a callback may call activate, which refuses
  // while a touch is held.
  touchId_ = -1;
  setPress(false, false);
  report(over ? WidgetTouchEvent::Ended : WidgetTouchEvent::Cancelled, touch);
}

void Widget::cancelled(const Touch& touch) {
  if (touch.id != touchId_) {
    return;
  }
  lastTouch_ = touch;
  touchId_ = -1;
  setPress(false, false);
  report(WidgetTouchEvent::Cancelled, touch);
}

void Widget::cancelTouch() {
  if (touchId_ >= 0) {
    Touch touch = lastTouch_;
    // began stores even a touch it refuses, so lastTouch_ may carry another finger's id, which
    // cancelled would ignore.
    touch.id = touchId_;
    cancelled(touch);
  }
}

// ---- Button ----

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       PictureSource source) {
  return makeAutoreleased<Button>(normal, pressed, disabled, source);
}

bool Button::init() {
  if (!Widget::init()) {
    return false;
  }
  setTouchEnabled(true);
  for (RefPtr<Sprite>& sprite : sprites_) {
    sprite = Sprite::create();
    sprite->setAnchor(Vec2(0.5f, 0.5f));
    // The negative order places the pictures below children added with order 0 or higher.
    addChild(sprite.get(), -1);
  }
  showState();
  return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  PictureSource source) {
  if (!init()) {
    return false;
  }
  loadPictures(normal, pressed, disabled, source);
  return true;
}

// A missing pressed or disabled name falls back to the normal one. The button then takes the size
// of the normal picture, replacing any size set earlier, or zero if that picture was not found.
void Button::loadPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureSource source) {
  files_[0] = normal;
  files_[1] = pressed.empty() ? normal : pressed;
  files_[2] = disabled.empty() ? normal : disabled;
  for (int i = 0; i < 3; ++i) {
    SpriteFrame* frame = nullptr;
    if (!files_[i].empty()) {
      if (source == PictureSource::SpriteFrame) {
        frame = SpriteSheetCache::instance().frame(files_[i]);
        if (frame == nullptr) {
          logResourceWarning("button picture \"" + files_[i] + "\" is not a loaded sprite frame");
        }
      } else if (Texture* texture = PictureCache::instance().texture(files_[i])) {
        frame = SpriteFrame::create(texture, Rect(Vec2(), texture->size()));
      }
    }
    sprites_[i]->setFrame(frame);
  }
  // Must follow the loop: it reads the first sprite's new frame and rescales all the sprites to
  // match.
  setContentSize(normalPictureSize());
}

Size Button::normalPictureSize() const {
  SpriteFrame* frame = sprites_[0]->frame();
  return frame ? frame->originalSize() : Size();
}

// The base state changes first, so callbacks told of the cancelled touch already see the button
// disabled. showState is called directly because without a press nothing else would refresh the
// picture.
void Button::setEnabled(bool enabled) {
  Widget::setEnabled(enabled);
  if (!enabled) {
    cancelTouch();
  }
  showState();
}

void Button::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  for (RefPtr<Sprite>& sprite : sprites_) {
    // A size may be set before init has made the sprites.
    if (!sprite) {
      continue;
    }
    sprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    Size picture = sprite->contentSize();
    // Each picture is stretched to the button by its own size: at a width of 150, a picture 100
    // wide scales by 1.5 and one 120 wide by 1.25. An empty picture keeps scale 1, which avoids
    // dividing by zero.
    sprite->setScale(picture.width > 0 ? size.width / picture.width : 1.0f,
                     picture.height > 0 ? size.height / picture.height : 1.0f);
  }
}

void Button::onPressChanged() { showState(); }

void Button::showState() {
  // Disabled wins over pressed, and the pressed picture shows only while the finger is over the
  // button.
  int shown = !isEnabled() ? 2 : (isPressed() && isHighlighted() ? 1 : 0);
  for (int i = 0; i < 3; ++i) {
    if (sprites_[i]) {
      sprites_[i]->setVisible(i == shown);
    }
  }
}

// ---- TextWidget ----

TextWidget* TextWidget::create(const std::string& text, const std::string& fontFile, float fontSize) {
  return makeAutoreleased<TextWidget>(text, fontFile, fontSize);
}

bool TextWidget::init() { return init("", "", 20.0f); }

bool TextWidget::init(const std::string& text, const std::string& fontFile, float fontSize) {
  if (!Widget::init()) {
    return false;
  }
  label_ = TextLabel::create(text, fontFile, fontSize);
  if (!label_) {
    return false;
  }
  label_->setAnchor(Vec2(0.5f, 0.5f));
  addChild(label_.get());
  fitToText();
  return true;
}

void TextWidget::setText(const std::string& text) {
  label_->setText(text);
  fitToText();
}

// Must run after every change of text, since the widget's size, and with it the touch area, comes
// from the label.
void TextWidget::fitToText() {
  Size size = label_->contentSize();
  setContentSize(size);
  label_->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

// ---- LayoutPanel ----

LayoutPanel* LayoutPanel::create(const Size& size) { return makeAutoreleased<LayoutPanel>(size); }

bool LayoutPanel::init() { return init(Size()); }

bool LayoutPanel::init(const Size& size) {
  if (!Widget::init()) {
    return false;
  }
  // With the anchor in the corner, a panel's position is its lower left corner, which is what
  // layoutPages counts on.
  setAnchor(Vec2());
  setContentSize(size);
  return true;
}

// ---- PageView ----

PageView* PageView::create(const Size& size) { return makeAutoreleased<PageView>(size); }

bool PageView::init() { return init(Size()); }

bool PageView::init(const Size& size) {
  if (!Widget::init()) {
    return false;
  }
  setAnchor(Vec2());
  setTouchEnabled(true);
  setSwallowTouches(false);
  // The container must exist before the size is set, because setContentSize lays out the pages
  // only when there is one.
  container_ = Node::create();
  addChild(container_.get());
  setContentSize(size);
  scheduleUpdate();
  return true;
}

void PageView::addPage(LayoutPanel* page) {
  if (page == nullptr) {
    return;
  }
  pages_.pushBack(page);
  container_->addChild(page);
  layoutPages();
}

LayoutPanel* PageView::page(std::size_t index) const { return index < pages_.size() ? pages_.at(index) : nullptr; }

// Later pages need the container further left: at a width of 320, page 2 is shown at -640.
float PageView::offsetOfPage(std::size_t index) const { return -static_cast<float>(index) * contentSize().width; }

void PageView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (container_) {
    layoutPages();
  }
}

void PageView::layoutPages() {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    LayoutPanel* page = pages_.at(i);
    page->setContentSize(contentSize());
    page->setAnchor(Vec2());
    page->setPosition(Vec2(static_cast<float>(i) * contentSize().width, 0));
  }
  // A running scroll or drag owns the container's position, so a new layout must not snap it back.
  if (scrollFrames_ == 0 && !dragging_) {
    container_->setPositionX(offsetOfPage(current_));
  }
}

// An index past the end means the last page. Any scroll stops, and pageTurned_ is not called.
void PageView::jumpToPage(std::size_t index) {
  if (pages_.empty()) {
    return;
  }
  current_ = std::min(index, pages_.size() - 1);
  scrollFrames_ = 0;
  container_->setPositionX(offsetOfPage(current_));
}

void PageView::scrollToPage(std::size_t index) {
  if (pages_.empty()) {
    return;
  }
  // The current page changes at once, before the slide ends, so the indicator already marks the
  // target.
  current_ = std::min(index, pages_.size() - 1);
  // Starting from where the container is now keeps a scroll begun during another one from jumping.
  scrollFrom_ = container_->position().x;
  scrollTo_ = offsetOfPage(current_);
  scrollFrame_ = 0;
  scrollFrames_ = kScrollFrames;
  reportWhenSettled_ = true;
}

void PageView::update(float dt) {
  (void)dt;  // scrolling counts frames
  if (scrollFrames_ == 0) {
    return;
  }
  ++scrollFrame_;
  float t = static_cast<float>(scrollFrame_) / static_cast<float>(scrollFrames_);
  // Fast at first, then slowing: at frame 9 of 18, t is 0.5 and the container has covered 0.75 of
  // the way.
  float eased = 1.0f - (1.0f - t) * (1.0f - t);
  container_->setPositionX(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
  if (scrollFrame_ >= scrollFrames_) {
    scrollFrames_ = 0;
    container_->setPositionX(scrollTo_);
    if (reportWhenSettled_ && pageTurned_) {
      reportWhenSettled_ = false;
      RefPtr<PageView> keep(this);
      pageTurned_(this);
    }
    reportWhenSettled_ = false;
  }
}

void PageView::onTouch(WidgetTouchEvent event, const Touch& touch) {
  // Measured in the view's space and not the container's, which moves along with the drag.
  float x = worldToNodeSpace(touch.location).x;
  switch (event) {
    case WidgetTouchEvent::Began:
      tracking_ = true;
      dragging_ = false;
      touchStartX_ = x;
      containerStartX_ = container_->position().x;
      break;
    case WidgetTouchEvent::Moved:
      if (!tracking_) {
        break;
      }
      if (!dragging_ && std::fabs(x - touchStartX_) > kDragStartDistance) {
        dragging_ = true;
        // Stops a running scroll, which would otherwise move the container against the finger on
        // the next update.
        scrollFrames_ = 0;
        containerStartX_ = container_->position().x;
        // Measuring starts afresh here, so the container does not leap by the distance already
        // covered: a touch from 100 starts the drag at 111, and at 131 the pages have moved 20.
        touchStartX_ = x;
        // Presses on the pages are cancelled so that lifting the finger after a drag does not
        // activate a button.
        cancelDescendantTouches(container_.get());
      }
      if (dragging_) {
        container_->setPositionX(containerStartX_ + (x - touchStartX_));
      }
      break;
    case WidgetTouchEvent::Ended:
    case WidgetTouchEvent::Cancelled:
      // A cancelled drag settles as well, or the pages would stay between two positions. A touch
      // that never became a drag leaves the scroll alone.
      if (tracking_ && dragging_) {
        settle();
      }
      tracking_ = false;
      dragging_ = false;
      break;
  }
}

// Turns one page at most. At a width of 320 a drag needs more than 80: from page 1, at -320,
// letting go at -420 moves to page 2, while -380 slides back.
void PageView::settle() {
  if (pages_.empty() || contentSize().width <= 0) {
    return;
  }
  float moved = container_->position().x - offsetOfPage(current_);
  std::size_t target = current_;
  float needed = contentSize().width * kPageTurnFraction;
  if (moved < -needed && current_ + 1 < pages_.size()) {
    target = current_ + 1;
  } else if (moved > needed && current_ > 0) {
    target = current_ - 1;
  }
  // A drag always reports where it settled, even on the same page.
  scrollToPage(target);
}

void PageView::visit(Renderer& renderer, const Transform& parentToWorld, const DrawState& parentState) {
  if (!isVisible()) {
    return;
  }
  Transform world = parentToWorld * nodeToParentTransform();
  // The pages are clipped to the view's area. The clip must be removed again before the dots,
  // which are drawn afterwards and so lie on top of the pages.
  renderer.pushClipRect(world.apply(Rect(Vec2(), contentSize())));
  Widget::visit(renderer, parentToWorld, parentState);
  renderer.popClip();
  if (indicator_ && pages_.size() > 1) {
    drawIndicator(renderer, world, drawStateFrom(parentState));
  }
}

void PageView::drawIndicator(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
  std::vector<Vertex> vertices;
  float width = static_cast<float>(pages_.size() - 1) * kDotSpacing;
  // Centres the row of dots: three pages in a view 320 wide span 48, giving dots at 136, 160 and
  // 184.
  float left = contentSize().width * 0.5f - width * 0.5f;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const Color3& c = i == current_ ? selectedColor_ : dotColor_;
    // The inherited colour tints the dot: 200 under a tint of 128 becomes 100. The products are
    // computed as int, so they do not overflow a byte.
    Color4 color{static_cast<uint8_t>(c.r * state.color.r / 255), static_cast<uint8_t>(c.g * state.color.g / 255),
                 static_cast<uint8_t>(c.b * state.color.b / 255), state.opacity};
    Vec2 centre(left + static_cast<float>(i) * kDotSpacing, kDotBottomMargin);
    // Each dot is a ring of twelve separate triangles meeting at its centre, 36 vertices in all,
    // and the dots of all pages go out in one draw call.
    for (int k = 0; k < kDotSides; ++k) {
      float a0 = 6.2831853f * static_cast<float>(k) / kDotSides;
      float a1 = 6.2831853f * static_cast<float>(k + 1) / kDotSides;
      Vec2 p0 = centre + Vec2(std::cos(a0), std::sin(a0)) * kDotRadius;
      Vec2 p1 = centre + Vec2(std::cos(a1), std::sin(a1)) * kDotRadius;
      vertices.push_back(Vertex{nodeToWorld.apply(centre), Vec2(), color});
      vertices.push_back(Vertex{nodeToWorld.apply(p0), Vec2(), color});
      vertices.push_back(Vertex{nodeToWorld.apply(p1), Vec2(), color});
    }
  }
  renderer.drawSolidTriangles(this, vertices.data(), vertices.size());
}

}  // namespace engine
