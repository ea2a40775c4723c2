/*
 * Builds SDL events by value for tests to translate or push. Each helper starts from a zeroed
 * event and sets the fields that matter for its kind, so whatever is not set, such as the
 * timestamp, reads as zero.
 */
#pragma once
// Hand-made SDL events for the desktop tests, as SDL itself would fill them in.
#include <SDL.h>

namespace engine::test {

// The scancode is looked up from the key code in SDL's current keymap, so the two agree.
inline SDL_Event keyEvent(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.keysym.mod = mod;
    return e;
}

// Coordinates are in window units. Pass SDL_TOUCH_MOUSEID as which for a click that SDL made from
// a touch.
inline SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// flipped only marks the direction; the amounts are passed on as given, without a change of sign.
inline SDL_Event mouseWheel(int steps, float precise, int x, int y, bool flipped = false, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.y = steps;
    e.wheel.preciseY = precise;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// x and y run from 0 to 1 across the window, not in pixels.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    return e;
}

inline SDL_Event windowEvent(Uint8 which, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = windowId;
    return e;
}

inline SDL_Event plainEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

} // namespace engine::test
