#pragma once
// Game controllers through SDL's game controller interface (buttons by position, whatever the
// make). Every controller plugged in counts as one: a button is held while any controller
// holds it, an axis reads the controller that pushes it furthest. Controllers may come and go
// at any moment; one pulled out lets go of everything it held and tells the game.
#include <array>
#include <cstdint>
#include <map>

#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

class Log;
class World;

class Gamepads {
public:
    explicit Gamepads(Log* log = nullptr) : m_log(log) {}
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes a controller event (added, removed, button, axis); false for any other event.
    bool handle(const SDL_Event& e, World& world);
    // Closes every controller (before SDL's controller subsystem goes).
    void closeAll();
    // Controllers seen and not removed.
    std::size_t connected() const { return m_pads.size(); }

private:
    struct Pad {
        void* controller = nullptr; // SDL_GameController*, null when it could not be opened
        std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    };
    void added(int deviceIndex);
    void removed(std::int32_t instance, World& world);
    // Sends what changed in the merged state of every controller to the input.
    void publish(World& world);

    Log* m_log;
    std::map<std::int32_t, Pad> m_pads; // by SDL's instance id
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> m_buttons{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> m_axes{};
};

} // namespace engine
