/*
 * Feeds SDL controller events into the game's input as if one pad were plugged in. handle stores
 * each mapped button or axis change in the Pad of the controller it came from, then publish merges
 * the pads and queues what differs from the last merged state in m_buttons and m_axes. Opening and
 * closing SDL controllers follows the added and removed events, so a Pad's controller pointer is
 * owned by its entry in m_pads.
 */
#include "engine/desktop/sdl/Gamepads.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Buttons not listed here give nullopt, which handle treats as taken but without effect.
std::optional<PadButton> buttonFor(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

// Maps the left stick alone; other axes are swallowed by handle without reaching the input.
std::optional<PadAxis> axisFor(int sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    default: return std::nullopt;
    }
}

} // namespace

Gamepads::~Gamepads() { closeAll(); }

// Clearing the map makes a second call harmless, so the destructor can follow an explicit
// closeAll.
void Gamepads::closeAll() {
    for (auto& [id, pad] : m_pads)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    m_pads.clear();
}

bool Gamepads::handle(const SDL_Event& e, World& world) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added event, which is a device index; in the other controller events it is the
        // instance id that keys m_pads.
        added(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        removed(e.cdevice.which, world);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto b = buttonFor(e.cbutton.button);
        if (!b) return true;
        // A controller whose arrival was not seen (plugged in before the window) still counts.
        m_pads[e.cbutton.which].buttons[static_cast<std::size_t>(*b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
        publish(world);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto a = axisFor(e.caxis.axis);
        if (!a) return true;
        // -32768..32767 to -1..1.
        m_pads[e.caxis.which].axes[static_cast<std::size_t>(*a)] = std::max(-1.0f, e.caxis.value / 32767.0f);
        publish(world);
        return true;
    }
    default:
        return false;
    }
}

// The instance id is known only after opening. An entry made earlier by a button or axis event has
// a null controller and is filled in here, keeping what it already holds.
void Gamepads::added(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        if (m_log) m_log->warning(std::string("Gamepad: a controller could not be opened (") + SDL_GetError() + ")");
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    Pad& pad = m_pads[id];
    if (pad.controller) {
        SDL_GameControllerClose(c); // SDL reports controllers it already listed once more at start
        return;
    }
    pad.controller = c;
    const char* name = SDL_GameControllerName(c);
    if (m_log) m_log->info(std::string("Gamepad: ") + (name ? name : "a controller") + " connected");
}

// The pad is erased before publish, so its held buttons and axes drop out of the merge and their
// releases are queued ahead of the removal notice.
void Gamepads::removed(std::int32_t instance, World& world) {
    auto it = m_pads.find(instance);
    if (it == m_pads.end()) return;
    if (it->second.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    m_pads.erase(it);
    if (m_log) m_log->info("Gamepad: a controller was disconnected");
    publish(world);
    world.input().queuePadRemoved();
}

// Queues changes of the merged state, not of single pads: if two pads hold South and one lets go,
// nothing is sent until the other does too.
void Gamepads::publish(World& world) {
    Input& input = world.input();
    for (std::size_t b = 0; b < m_buttons.size(); ++b) {
        bool held = false;
        for (const auto& [id, pad] : m_pads) held = held || pad.buttons[b];
        if (held != m_buttons[b]) input.queuePad(static_cast<PadButton>(b), held);
        m_buttons[b] = held;
    }
    for (std::size_t a = 0; a < m_axes.size(); ++a) {
        // Sticks at -0.4 and 0.7 give 0.7; on equal strength the lower instance id wins, as the
        // comparison is strict.
        float value = 0;
        for (const auto& [id, pad] : m_pads)
            if (std::fabs(pad.axes[a]) > std::fabs(value)) value = pad.axes[a];
        if (value != m_axes[a]) input.queueAxis(static_cast<PadAxis>(a), value);
        m_axes[a] = value;
    }
}

} // namespace engine
