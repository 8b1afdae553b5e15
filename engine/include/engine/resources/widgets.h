#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"

namespace engine {

enum class WidgetTouchEvent { Began, Moved, Ended, Cancelled };

/// A node that reacts to touches on its content rectangle. A touch that
/// begins on it is claimed; "Ended" is reported only when the finger lifts
/// over it, otherwise "Cancelled". Disabled, untouchable or hidden widgets
/// (or those with a hidden ancestor) ignore touches.
class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* widget, WidgetTouchEvent event)>;

  bool init() override;
  void onEnter() override;

  /// Adds a callback for this widget's touch events (each added one is called).
  void addTouchCallback(TouchCallback callback);
  void clearTouchCallbacks() { callbacks_.clear(); }

  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  /// Whether a touch it claims is hidden from the listeners behind it
  /// (default true).
  void setSwallowTouches(bool swallow);
  bool swallowsTouches() const;

  /// A touch is down on it, and (highlighted) the finger is over it now.
  bool isPressed() const { return pressed_; }
  bool isHighlighted() const { return highlighted_; }
  /// Whether a point in design coordinates lies on the widget's content.
  virtual bool hitTest(const Vec2& world) const;
  /// Drops the touch in progress, reporting "Cancelled" (a scrolling page
  /// view takes the touch over this way).
  void cancelTouch();
  /// Whether a key or pad may press it now: touchable, enabled, shown, and
  /// its middle inside every page view around it.
  bool canBeActivated() const;
  /// A press by a key or pad: Began and Ended reported as a tap on the
  /// widget's middle. Returns false (nothing reported) when it cannot be.
  bool activate();
  /// The widget's middle in design coordinates.
  Vec2 worldMiddle() const;

 protected:
  /// Pressed or highlighted changed.
  virtual void onPressChanged() {}
  /// Every touch event of this widget, before the callbacks.
  virtual void onTouch(WidgetTouchEvent event, const Touch& touch) {
    (void)event;
    (void)touch;
  }

 private:
  bool began(const Touch& touch);
  void moved(const Touch& touch);
  void ended(const Touch& touch);
  void cancelled(const Touch& touch);
  void report(WidgetTouchEvent event, const Touch& touch);
  bool shownAndReachable(const Vec2& world) const;
  void setPress(bool pressed, bool highlighted);

  RefPtr<TouchListener> listener_;
  std::vector<TouchCallback> callbacks_;
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool pressed_ = false;
  bool highlighted_ = false;
  int touchId_ = -1;
  Touch lastTouch_;
};

/// Where a button's pictures come from.
enum class PictureSource { File, SpriteFrame };

/// A button with a normal, a pressed and a disabled picture. The disabled one
/// shows while disabled, the pressed one while a touch on it is over it.
/// The pictures are stretched to the content size.
class Button : public Widget {
 public:
  /// Empty pressed or disabled names use the normal picture.
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "", PictureSource source = PictureSource::File);
  bool init() override;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
            PictureSource source);

  /// Replaces the three pictures; the content size becomes the normal
  /// picture's. A picture that cannot be found is reported and left empty.
  void loadPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    PictureSource source = PictureSource::File);
  const std::string& normalFile() const { return files_[0]; }
  const std::string& pressedFile() const { return files_[1]; }
  const std::string& disabledFile() const { return files_[2]; }
  /// Size of the normal picture in points (zero when it is missing).
  Size normalPictureSize() const;
  /// The sprite showing picture 0 (normal), 1 (pressed) or 2 (disabled).
  Sprite* pictureSprite(int which) const { return which >= 0 && which < 3 ? sprites_[which].get() : nullptr; }

  void setEnabled(bool enabled) override;
  void setContentSize(const Size& size) override;

 protected:
  void onPressChanged() override;

 private:
  void showState();

  std::string files_[3];
  RefPtr<Sprite> sprites_[3];
};

/// A text widget: a TextLabel whose size is the widget's content size.
class TextWidget : public Widget {
 public:
  /// fontSize in points.
  static TextWidget* create(const std::string& text, const std::string& fontFile, float fontSize);
  bool init() override;
  bool init(const std::string& text, const std::string& fontFile, float fontSize);

  void setText(const std::string& text);
  const std::string& text() const { return label_->text(); }
  /// The label itself, for colour, outline and alignment.
  TextLabel* label() const { return label_.get(); }
  /// Call after changing the label's font or outline directly.
  void fitToText();

 private:
  RefPtr<TextLabel> label_;
};

/// A plain widget with a content size (page contents, groups of controls).
class LayoutPanel : public Widget {
 public:
  static LayoutPanel* create(const Size& size = Size());
  bool init() override;
  bool init(const Size& size);
};

/// Horizontal pages the player drags or scrolls between. It does not swallow
/// touches, so buttons on its pages keep working; once a drag moves further
/// than a few points it takes the touch from them. Drawing is clipped to its
/// content rectangle.
class PageView : public Widget {
 public:
  using PageTurnCallback = std::function<void(PageView* view)>;

  static PageView* create(const Size& size);
  bool init() override;
  bool init(const Size& size);

  /// Appends a page; it is given the view's size.
  void addPage(LayoutPanel* page);
  std::size_t pageCount() const { return pages_.size(); }
  LayoutPanel* page(std::size_t index) const;
  /// The page shown, or being scrolled to.
  std::size_t currentPage() const { return current_; }
  /// Scrolls to the page over 0.3 s; currentPage() is the new page at once.
  void scrollToPage(std::size_t index);
  /// Shows the page at once.
  void jumpToPage(std::size_t index);
  /// Called when a scroll or a drag has settled on a page.
  void setPageTurnCallback(PageTurnCallback callback) { pageTurned_ = std::move(callback); }

  /// The row of dots under the pages; the current page's dot takes the
  /// selected colour.
  void setIndicatorEnabled(bool enabled) { indicator_ = enabled; }
  bool isIndicatorEnabled() const { return indicator_; }
  void setIndicatorSelectedColor(const Color3& color) { selectedColor_ = color; }
  const Color3& indicatorSelectedColor() const { return selectedColor_; }
  void setIndicatorColor(const Color3& color) { dotColor_ = color; }

  void setContentSize(const Size& size) override;
  void update(float dt) override;
  void visit(Renderer& renderer, const Transform& parentToWorld, const DrawState& parentState) override;

 private:
  void onTouch(WidgetTouchEvent event, const Touch& touch) override;
  void settle();
  void layoutPages();
  void drawIndicator(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state);
  float offsetOfPage(std::size_t index) const;

  RefPtr<Node> container_;
  RetainVector<LayoutPanel> pages_;
  std::size_t current_ = 0;
  PageTurnCallback pageTurned_;
  bool indicator_ = false;
  Color3 selectedColor_{255, 255, 255};
  Color3 dotColor_{150, 150, 150};
  // Touch tracking in the view's space.
  bool tracking_ = false;
  bool dragging_ = false;
  float touchStartX_ = 0;
  float containerStartX_ = 0;
  // Scroll animation, in frames.
  float scrollFrom_ = 0, scrollTo_ = 0;
  int scrollFrame_ = 0, scrollFrames_ = 0;
  bool reportWhenSettled_ = false;
};

}  // namespace engine
