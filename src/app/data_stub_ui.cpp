/*
 * Builds node trees from layout files, connects buttons to callbacks and runs small scaling
 * animations. While a layout loads, the ending of a node's name picks its fix-up: "Btn" reloads a
 * button's pictures, "Sp" a sprite's. The animations pair relative scalings with their reverses,
 * so a finished run or cycle is back at the scale it started from.
 */
#include "app/data_stub.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/resource_hooks.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/widgets.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

// Layout pictures live here; paths stored in layouts may carry a prefix.
const char* const kLayoutPictureFolder = "css_pics/";

// Squash-and-stretch wobble: two quarter-second squeezes and their undoing.
constexpr float kNoticeStepSeconds = 0.25f;
constexpr float kNoticeNarrow = 0.95f;
constexpr float kNoticeWide = 1.05f;
// Gentle pulse.
constexpr float kExpandFactor = 1.05f;
// One short bounce.
constexpr float kBlinkStepSeconds = 0.2f;
constexpr float kBlinkGrow = 1.4f;
constexpr float kBlinkShrink = 0.8f;

// Buttons show their pictures as plain files rather than cached frames, at
// the size of the normal picture.
void fixUpButton(engine::Node* node) {
    // The name only nominates a node; the cast decides, so a node called "...Btn" that is no
    // button stays untouched.
    auto* button = dynamic_cast<engine::Button*>(node);
    if (button == nullptr) return;
    const std::string normal = button->normalFile();
    const std::string pressed = button->pressedFile();
    const std::string disabled = button->disabledFile();
    button->loadPictures(normal, pressed, disabled, engine::PictureSource::File);
    // Has to follow loadPictures(), because the size is read from the normal picture.
    button->setContentSize(button->normalPictureSize());
}

// A sprite's picture is loaded again from its path relative to the layout
// picture folder; only its picture and size change.
void fixUpSprite(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite == nullptr || sprite->texture() == nullptr) return;
    const std::string& path = sprite->texture()->sourcePath();
    // Whatever precedes the folder is cut off: "ui/css_pics/a.png" is loaded as "css_pics/a.png".
    // A path without the folder, or a picture that comes back null, leaves the sprite as it was.
    const std::size_t folder = path.find(kLayoutPictureFolder);
    if (folder == std::string::npos) return;
    engine::Texture* texture = engine::pictureLoader().loadPicture(path.substr(folder));
    if (texture == nullptr) return;
    sprite->setFrame(engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2(), texture->size())));
}

}  // namespace

engine::Node* DataStub::cssCreateNode(const std::string& layoutPath) {
    return engine::LayoutLoader::instance().load(layoutPath, [this](engine::Node* node) {
        const std::string& name = node->name();
        if (endWith(name, "Btn")) {
            fixUpButton(node);
        } else if (endWith(name, "Sp")) {
            fixUpSprite(node);
        }
    });
}

void DataStub::addBtnEvent(engine::Node* button, std::function<void()> callback) {
    if (button == nullptr) return;
    auto* widget = dynamic_cast<engine::Widget*>(button);
    if (widget == nullptr) {
        engine::logResourceWarning("\"" + button->name() + "\" is not a button; nothing reacts to it");
        return;
    }
    // Only a touch lifted over the button counts.
    widget->addTouchCallback([this, callback = std::move(callback)](engine::Widget*, engine::WidgetTouchEvent event) {
        if (event != engine::WidgetTouchEvent::Ended) return;
        playBtn();
        // An empty callback is allowed; the button then only makes its sound.
        if (callback) callback();
    });
}

void DataStub::addBtnEvent(engine::Node* parent, const std::string& childName, std::function<void()> callback) {
    if (parent == nullptr) return;
    // A null child is dropped by the other overload without a warning.
    addBtnEvent(parent->childByName(childName), std::move(callback));
}

void DataStub::noticeActionForNode(engine::Node* node) {
    if (node == nullptr) return;
    engine::Action* a = engine::ScaleAction::by(kNoticeStepSeconds, kNoticeNarrow, kNoticeWide);
    engine::Action* b = engine::ScaleAction::by(kNoticeStepSeconds, kNoticeWide, kNoticeNarrow);
    // One cycle takes 4 x 0.25 = 1 second. Each squeeze is undone before the next begins, so the
    // scale does not drift however long this repeats.
    node->runAction(engine::RepeatAction::forever(engine::ActionSequence::create({a, a->reverse(), b, b->reverse()})));
}

// The period covers one direction only: with 0.5 the node grows for half a second and shrinks for
// another half, a full pulse per second.
void DataStub::expandActionForNode(engine::Node* node, float periodSeconds) {
    if (node == nullptr) return;
    engine::Action* a = engine::ScaleAction::by(periodSeconds, kExpandFactor, kExpandFactor);
    node->runAction(engine::RepeatAction::forever(engine::ActionSequence::create({a, a->reverse()})));
}

void DataStub::blinkActionForNodeOnce(engine::Node* node) {
    if (node == nullptr) return;
    engine::Action* a = engine::ScaleAction::by(kBlinkStepSeconds, kBlinkGrow, kBlinkGrow);
    engine::Action* b = engine::ScaleAction::by(kBlinkStepSeconds, kBlinkShrink, kBlinkShrink);
    engine::Action* bBack = b->reverse();
    // From scale 1 the steps reach 1.4, 1.12, 1.4, 1.12, 1.4 and 1 again, in 6 x 0.2 = 1.2
    // seconds.
    node->runAction(engine::ActionSequence::create({a, b, bBack, b, bBack, a->reverse()}));
}

engine::Rect DataStub::getOverlapRect(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.minX(), b.minX());
    const float y = std::max(a.minY(), b.minY());
    // Spans 0..10 and 6..20 give x = 6 and width 4. Spans that are apart give a negative width,
    // 0..10 and 15..20 giving 10 - 15 = -5, so callers must check both sides for being positive
    // before treating the result as an overlap.
    const float width = std::min(a.maxX(), b.maxX()) - x;
    const float height = std::min(a.maxY(), b.maxY()) - y;
    return engine::Rect(x, y, width, height);
}

bool DataStub::endWith(const std::string& text, const std::string& suffix) {
    // Keeps the unsigned subtraction below from wrapping round when the text is shorter than the
    // suffix.
    if (text.size() < suffix.size()) return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
