/*
 * Presents the cards of a shared ad runtime as a full-screen layer and passes the player's wish to
 * close back to it. The layer registers itself as the runtime's presenter and feeds it frame time;
 * the runtime answers through cardShown, cardUpdated and cardHidden. Closing is a request: a tap
 * or key only calls requestCardClose, and the layer stays up until cardHidden arrives. The
 * cardShown_ flag and the close button's visibility together decide which input counts.
 */
#include "ads/ad_card_layer.h"

#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/scene_director.h"
#include "engine/text_label.h"
#include "screens/menu_focus.h"
#include "screens/menu_keys.h"

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";

// Sizes in design points.
constexpr float kPanelWidth = 720.f;
constexpr float kPanelHeight = 380.f;
constexpr float kHeadlineSize = 48.f;
constexpr float kBodySize = 28.f;
constexpr float kSmallSize = 20.f;
constexpr float kStatusSize = 26.f;
constexpr float kProgressWidth = 600.f;
constexpr float kProgressHeight = 18.f;
constexpr float kCloseSize = 72.f;
constexpr float kCloseMargin = 28.f;
// Heights inside the panel, from its bottom edge, top to bottom.
constexpr float kHeadlineY = kPanelHeight * 0.74f;
constexpr float kBodyY = kPanelHeight * 0.50f;
constexpr float kUnitY = kPanelHeight * 0.36f;
constexpr float kProgressY = kPanelHeight * 0.14f;

const engine::Color4 kBackdropColour{18, 22, 34, 255};
const engine::Color4 kPanelColour{244, 238, 222, 255};
const engine::Color4 kInkColour{40, 40, 52, 255};
const engine::Color4 kLightInkColour{235, 235, 240, 255};
const engine::Color4 kTrackColour{120, 116, 108, 255};
const engine::Color4 kFillColour{242, 178, 38, 255};
const engine::Color4 kCloseColour{196, 58, 52, 255};

const char* const kInterstitialHeadline = "Advertisement";
const char* const kVideoHeadline = "Rewarded video";
const char* const kBodyText = "A simulated ad: nothing is sold here.";

// Returns null when the label cannot be created; buildCard asserts on the result before adding it
// to the tree.
engine::TextLabel* makeLabel(const char* text, float size, const engine::Color4& colour) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size);
    if (label == nullptr) return nullptr;
    label->setTextColor(colour);
    // Drawn in its own colour, not tinted by the coloured layer it sits on.
    label->setCascadeColor(false);
    return label;
}

// Whole seconds still to wait, rounded up, as the card counts them down. The
// slack keeps a sum of frame steps that lands a hair above a whole second
// from showing one second too many.
constexpr double kCountdownSlackSeconds = 1e-6;
// What closes the card, for the input in use.
std::string closeHint() {
    if (!MenuFocus::isShown()) return "Tap X to close";
    return MenuFocus::padInUse() ? "Press Pad Back or Pad A to close" : "Press Escape or Return to close";
}

int secondsLeft(double total, double elapsed) {
    const double left = total - elapsed;
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - kCountdownSlackSeconds));
}

}  // namespace

AdCardLayer* AdCardLayer::create(std::shared_ptr<adsim::Runtime> runtime) {
    return engine::makeAutoreleased<AdCardLayer>(std::move(runtime));
}

// A null runtime is refused before anything is built, so runtime_ is set whenever the later steps
// and callbacks use it.
bool AdCardLayer::init(std::shared_ptr<adsim::Runtime> runtime) {
    if (!engine::Layer::init() || !runtime) return false;
    runtime_ = std::move(runtime);
    buildCard();
    setVisible(false);

    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    // While a card is up it is the whole screen: nothing below gets a touch.
    touches->onBegan = [this](const engine::Touch&) { return cardShown_; };
    // The flag is tested again because the card may have been hidden between the touch's start and
    // its end.
    touches->onEnded = [this](const engine::Touch& touch) {
        if (cardShown_ && closeButtonHit(touch.location)) runtime_->requestCardClose();
    };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(touches, this);
    // Played by keys or a pad: Escape (the pad's Back) or Return (its south
    // button) press the close button, once it shows.
    listenToMenuKeys(this, [this](MenuAction action) {
        if (!isCloseButtonShown()) return;
        if (action == MenuAction::Back || action == MenuAction::Activate) runtime_->requestCardClose();
    });

    // Registered only after buildCard, since the presenter callbacks use the child nodes without
    // null checks.
    runtime_->setPresenter(this);
    scheduleUpdate();
    return true;
}

// The runtime is shared and may outlive this layer, so its pointer here must be cleared. Another
// layer may have registered since, and its registration is left alone. After a failed init
// runtime_ can be null, hence the first test.
AdCardLayer::~AdCardLayer() {
    holdMenuKeys(this, false);
    if (runtime_ && runtime_->presenter() == this) runtime_->setPresenter(nullptr);
}

// Runs with or without a card up, as the runtime's time must pass between cards too.
void AdCardLayer::update(float dt) { runtime_->advance(static_cast<double>(dt)); }

void AdCardLayer::buildCard() {
    // The 1 by 1 size is provisional; placeCard stretches the backdrop over the visible area
    // before each card is shown.
    backdrop_ = engine::ColorLayer::create(kBackdropColour, 1.f, 1.f);
    panel_ = engine::ColorLayer::create(kPanelColour, kPanelWidth, kPanelHeight);
    progressTrack_ = engine::ColorLayer::create(kTrackColour, kProgressWidth, kProgressHeight);
    progressFill_ = engine::ColorLayer::create(kFillColour, 0.f, kProgressHeight);
    if (progressFill_ != nullptr) progressFill_->setCascadeColor(false);
    closeButton_ = engine::ColorLayer::create(kCloseColour, kCloseSize, kCloseSize);
    headline_ = makeLabel(kInterstitialHeadline, kHeadlineSize, kInkColour);
    body_ = makeLabel(kBodyText, kBodySize, kInkColour);
    unit_ = makeLabel("", kSmallSize, kTrackColour);
    status_ = makeLabel("", kStatusSize, kLightInkColour);
    engine::TextLabel* cross = makeLabel("X", kBodySize, kLightInkColour);
    assert(backdrop_ && panel_ && progressTrack_ && progressFill_ && closeButton_ && headline_ && body_ && unit_ &&
           status_ && cross);
    addChild(backdrop_);
    addChild(panel_);
    panel_->addChild(headline_);
    panel_->addChild(body_);
    panel_->addChild(unit_);
    panel_->addChild(progressTrack_);
    progressTrack_->addChild(progressFill_);
    addChild(status_);
    addChild(closeButton_);
    cross->setPosition(kCloseSize / 2.f, kCloseSize / 2.f);
    closeButton_->addChild(cross);
}

// The window may have changed size since the last card.
void AdCardLayer::placeCard() {
    const engine::Rect visible = engine::SceneDirector::instance()->visibleRect();
    backdrop_->setPosition(visible.origin);
    backdrop_->setContentSize(visible.size);
    const engine::Vec2 middle(visible.midX(), visible.midY());
    // The panel is placed by its lower left corner, so half its size is taken off: a middle at x
    // 640 puts it at 280.
    panel_->setPosition(middle.x - kPanelWidth / 2.f, middle.y - kPanelHeight / 2.f);
    headline_->setPosition(kPanelWidth / 2.f, kHeadlineY);
    body_->setPosition(kPanelWidth / 2.f, kBodyY);
    unit_->setPosition(kPanelWidth / 2.f, kUnitY);
    progressTrack_->setPosition((kPanelWidth - kProgressWidth) / 2.f, kProgressY);
    // In a visible area of 1280 by 720 from the origin, the button's corner lands at (1180, 620),
    // leaving 28 points to the right and top edges.
    closeButton_->setPosition(visible.maxX() - kCloseMargin - kCloseSize, visible.maxY() - kCloseMargin - kCloseSize);
    status_->setPosition(middle.x, visible.minY() + kCloseMargin + kStatusSize);
}

void AdCardLayer::cardShown(const adsim::CardView& card) {
    cardShown_ = true;
    // The card is the whole screen: the menu under it hears no keys either.
    holdMenuKeys(this, true);
    placeCard();
    const bool video = card.kind == adsim::CardKind::RewardedVideo;
    headline_->setText(video ? kVideoHeadline : kInterstitialHeadline);
    unit_->setText(card.adUnitId);
    progressTrack_->setVisible(video);
    setVisible(true);
    // Sets the close button, progress and status from the new card, replacing what the previous
    // card left there.
    showState(card);
}

void AdCardLayer::cardUpdated(const adsim::CardView& card) { showState(card); }

void AdCardLayer::cardHidden() {
    cardShown_ = false;
    holdMenuKeys(this, false);
    setVisible(false);
}

void AdCardLayer::showState(const adsim::CardView& card) {
    // This visibility is also what the touch and key handlers test, so it alone opens and shuts
    // the way to close a shown card.
    closeButton_->setVisible(card.closeable());
    if (card.kind == adsim::CardKind::RewardedVideo) {
        // The fill grows from the track's left end: a progress of 0.25 makes it 150 of 600 points
        // wide.
        progressFill_->setContentSize(
            engine::Size(kProgressWidth * static_cast<float>(card.videoProgress()), kProgressHeight));
        status_->setText(card.rewardGranted
                             ? std::string("Reward earned: close to go on")
                             : "Reward in " + std::to_string(secondsLeft(card.videoSeconds, card.shownSeconds)) +
                                   " s; closing now forfeits it");
    } else {
        // The hint is worked out anew on each update, so it follows a change between touch, keys
        // and pad while the card is up.
        status_->setText(card.closeable()
                             ? closeHint()
                             : "Close in " + std::to_string(secondsLeft(card.closeAfterSeconds, card.shownSeconds)));
    }
}

// Both tests are needed: cardHidden hides the layer but does not reset the button's own
// visibility.
bool AdCardLayer::isCloseButtonShown() const { return cardShown_ && closeButton_->isVisible(); }

engine::Vec2 AdCardLayer::closeButtonCentre() const {
    return closeButton_->nodeToWorldSpace(engine::Vec2(kCloseSize / 2.f, kCloseSize / 2.f));
}

// Takes a world position and compares it in the button's own space, edges included, so the point
// from closeButtonCentre maps to (36, 36) and hits.
bool AdCardLayer::closeButtonHit(const engine::Vec2& location) const {
    if (!closeButton_->isVisible()) return false;
    const engine::Vec2 local = closeButton_->worldToNodeSpace(location);
    return local.x >= 0.f && local.y >= 0.f && local.x <= kCloseSize && local.y <= kCloseSize;
}

// The label keeps its last text after the card goes, so the flag decides whether there is a
// headline to report.
std::string AdCardLayer::headline() const { return cardShown_ ? headline_->text() : std::string(); }

std::string AdCardLayer::statusLine() const { return cardShown_ ? status_->text() : std::string(); }
