#pragma once

// SDL input to the director's input queue: the left mouse button as one
// touch, each finger as its own touch, keys as the engine's key codes, game
// controllers (hot-plugged, by instance id) as the keys the game listens to
// (gamepad_keys.h). Positions go through the inverse of the
// design-resolution transform.

#include <map>
#include <memory>
#include <utility>

#include <SDL.h>

#include "engine/events.h"
#include "engine/gamepad_keys.h"

namespace engine::sdl {

/// The engine's key for an SDL key, or KeyCode::None; letters in either case.
KeyCode keyCodeFor(SDL_Keycode key);

class InputRouter {
public:
    /// Touch id of the mouse; fingers get 1, 2, ...
    static constexpr int kMouseTouchId = 0;

    explicit InputRouter(SDL_Window* window);
    /// Closes the controllers it opened.
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    /// Queues what the event means for the game; false when it is not input.
    bool handle(const SDL_Event& event);
    /// Ends held touches and keys (the window lost focus).
    void releaseAll();

private:
    struct Controller {
        SDL_GameController* handle = nullptr;
        std::unique_ptr<GamepadKeys> keys;
    };

    void handleKey(const SDL_KeyboardEvent& key);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);
    void controllerButton(const SDL_ControllerButtonEvent& button);
    void controllerAxis(const SDL_ControllerAxisEvent& axis);
    Vec2 mouseToDesign(int x, int y) const;

    SDL_Window* window_;
    bool mouseDown_ = false;
    HeldKeys held_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    std::map<SDL_JoystickID, Controller> controllers_;
};

}  // namespace engine::sdl
