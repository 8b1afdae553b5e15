/*
 * Turns SDL events into touches and key changes queued on the SceneDirector. handle() picks a
 * handler by event type, and mouse and finger positions become design coordinates on the way. The
 * keyboard and the controllers share held_, whose callback queues the keys. mouseDown_ and
 * fingers_ remember which touches have begun, so a move or an end without a beginning is dropped.
 * releaseAll() empties that state, after which late events for the old touches do nothing.
 */
#include "backend/sdl/sdl_input.h"

#include <cstdlib>
#include <vector>

#include "engine/scene_director.h"
#include "engine/window_mapping.h"

namespace engine::sdl {

// Letters, digits and function keys are mapped by their offset, so KeyCode must keep A to Z, Num0
// to Num9 and F1 to F12 in unbroken runs. SDLK_c lies 2 after SDLK_a and gives KeyCode::A + 2.
KeyCode keyCodeFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= 'A' && key <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - 'A'));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE:
        // The back button of Android devices arrives as this key.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftCtrl;
        case SDLK_RCTRL: return KeyCode::RightCtrl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_PAUSE: return KeyCode::Pause;
        default: return KeyCode::None;
    }
}

InputRouter::InputRouter(SDL_Window* window)
    : window_(window), held_([](KeyCode code, bool pressed) { SceneDirector::instance()->queueKey(code, pressed); }) {}

// Only the SDL handles need closing by hand. held_ is declared before controllers_, so the
// GamepadKeys built on it are destroyed before it is.
InputRouter::~InputRouter() {
    for (auto& entry : controllers_) SDL_GameControllerClose(entry.second.handle);
}

void InputRouter::releaseAll() {
    SceneDirector& director = *SceneDirector::instance();
    held_.releaseAll();
    // The pads only forget here, as held_ has just released the keys for everyone.
    for (auto& entry : controllers_) entry.second.keys->forget();
    if (mouseDown_) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        director.queueTouchCancelled(kMouseTouchId, mouseToDesign(x, y));
        mouseDown_ = false;
    }
    // No last position is stored for a finger, so its cancel carries a default one.
    for (const auto& entry : fingers_) director.queueTouchCancelled(entry.second, Vec2());
    fingers_.clear();
}

// SDL reports the mouse in window coordinates, which on a high-density display differ from pixels.
// The size must therefore come from SDL_GetWindowSize() and not from the renderer's output.
Vec2 InputRouter::mouseToDesign(int x, int y) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return windowPointToDesign(*SceneDirector::instance(), Vec2(static_cast<float>(x), static_cast<float>(y)),
                               Size(static_cast<float>(w), static_cast<float>(h)));
}

void InputRouter::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;  // the game wants presses and releases, not auto-repeat
    const KeyCode code = keyCodeFor(key.keysym.sym);
    if (key.type == SDL_KEYDOWN) held_.press(code);
    else held_.release(code);
}

void InputRouter::handleMouse(const SDL_Event& event) {
    SceneDirector& director = *SceneDirector::instance();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from a finger are skipped, or one finger would count
            // as two touches. Checking mouseDown_ keeps each beginning paired with one end or
            // cancel.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
            mouseDown_ = true;
            director.queueTouchBegan(kMouseTouchId, mouseToDesign(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            director.queueTouchMoved(kMouseTouchId, mouseToDesign(event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mouseDown_ = false;
            director.queueTouchEnded(kMouseTouchId, mouseToDesign(event.button.x, event.button.y));
            return;
        default: return;
    }
}

void InputRouter::handleFinger(const SDL_TouchFingerEvent& finger) {
    SceneDirector& director = *SceneDirector::instance();
    // SDL gives finger positions as fractions of the window, from 0 to 1, so no window size is
    // needed.
    const Vec2 at = windowFractionToDesign(director, Vec2(finger.x, finger.y));
    // A finger id is only meaningful together with its touch device, so both make up the key.
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    auto found = fingers_.find(key);
    if (finger.type == SDL_FINGERDOWN) {
        if (found != fingers_.end()) return;
        // The lowest id no finger down uses.
        int id = kMouseTouchId + 1;
        // The map is ordered by device and finger, not by touch id, so every bump of id starts the
        // scan again. With ids 1 and 3 in use, 1 is found taken, 2 is found nowhere, and the new
        // finger gets 2.
        for (bool taken = true; taken; ) {
            taken = false;
            for (const auto& entry : fingers_) {
                if (entry.second == id) {
                    taken = true;
                    ++id;
                    break;
                }
            }
        }
        fingers_[key] = id;
        director.queueTouchBegan(id, at);
        return;
    }
    if (found == fingers_.end()) return;
    if (finger.type == SDL_FINGERMOTION) {
        director.queueTouchMoved(found->second, at);
    } else {
        // The touch id is read through found, so the entry is erased only after the end is queued.
        director.queueTouchEnded(found->second, at);
        fingers_.erase(found);
    }
}

// Takes a device index, which is good only for opening; the controller is stored under its
// instance id, the number that later button, axis and removal events carry. A joystick that SDL
// has no controller mapping for is ignored, as is one that fails to open.
void InputRouter::addController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (controllers_.count(id) != 0) {
        SDL_GameControllerClose(handle);  // already open: the open above only counted it again
        return;
    }
    Controller& c = controllers_[id];
    c.handle = handle;
    c.keys = std::make_unique<GamepadKeys>(held_);
}

// The keys are released while the GamepadKeys object still exists; erasing the entry destroys it.
void InputRouter::removeController(SDL_JoystickID id) {
    auto found = controllers_.find(id);
    if (found == controllers_.end()) return;
    found->second.keys->releaseAll();  // what it held must not stay down
    SDL_GameControllerClose(found->second.handle);
    controllers_.erase(found);
}

void InputRouter::controllerButton(const SDL_ControllerButtonEvent& button) {
    auto found = controllers_.find(button.which);
    if (found == controllers_.end()) return;
    // A button without a case below still reaches the pad's GamepadKeys, as Other.
    PadButton pad = PadButton::Other;
    switch (button.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad = PadButton::DpadLeft; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad = PadButton::DpadRight; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: pad = PadButton::DpadUp; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad = PadButton::DpadDown; break;
        case SDL_CONTROLLER_BUTTON_START: pad = PadButton::Start; break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: pad = PadButton::LeftShoulder; break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: pad = PadButton::RightShoulder; break;
        // The face buttons are passed on by place: in the Xbox layout that SDL's names follow, A
        // is the bottom one, X the left, B the right and Y the top.
        case SDL_CONTROLLER_BUTTON_A: pad = PadButton::South; break;
        case SDL_CONTROLLER_BUTTON_X: pad = PadButton::West; break;
        case SDL_CONTROLLER_BUTTON_B: pad = PadButton::East; break;
        case SDL_CONTROLLER_BUTTON_Y: pad = PadButton::North; break;
        case SDL_CONTROLLER_BUTTON_BACK: pad = PadButton::Back; break;
        default: break;
    }
    found->second.keys->button(pad, button.state == SDL_PRESSED);
}

// Passes on the raw SDL value, from -32768 to 32767, where positive Y points down. Other axes,
// such as the right stick and the triggers, are ignored.
void InputRouter::controllerAxis(const SDL_ControllerAxisEvent& axis) {
    auto found = controllers_.find(axis.which);
    if (found == controllers_.end()) return;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) found->second.keys->leftStickX(axis.value);
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) found->second.keys->leftStickY(axis.value);
}

// True tells only that the type of event belongs to input; the handler may still have dropped it,
// as with a right click or a key repeat.
bool InputRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(event); return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: handleFinger(event.tfinger); return true;
        // Here which is a device index, while in the three controller events below it is an
        // instance id.
        case SDL_CONTROLLERDEVICEADDED: addController(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: removeController(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controllerButton(event.cbutton); return true;
        case SDL_CONTROLLERAXISMOTION: controllerAxis(event.caxis); return true;
        default: return false;
    }
}

}  // namespace engine::sdl
