#pragma once
// SDL events to the engine's input: keys, mouse as pointer 0, fingers as pointers 1.., game
// controllers, focus as the resume notice, a change of the system language noted in place. Knows nothing of the window itself, so it can be fed hand-made events.
#include <cstdint>
#include <map>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/desktop/sdl/Gamepads.h"

union SDL_Event;

namespace engine {

class Log;
class World;

class EventTranslator {
public:
    // The log takes the controllers' comings and goings (none: not logged).
    explicit EventTranslator(Log* log = nullptr) : m_pads(log) {}

    // What the window has to do after an event.
    enum class Action { None, ToggleFullscreen, SizeChanged, Quit };

    // Window size (SDL's coordinates) and drawable size (rendered pixels); positions are scaled
    // from the one to the other so that they match the rendered pixels on high-DPI screens.
    void setSizes(glm::ivec2 window, glm::ivec2 drawable);
    // Queues the event's input on the world (it takes effect at the next frame).
    Action translate(const SDL_Event& event, World& world);
    // A quit or window close was seen.
    bool quitRequested() const { return m_quit; }
    // The mouse button or a finger is down.
    bool pointerHeld() const { return m_mouseHeld || !m_fingers.empty(); }
    // The game controllers seen so far.
    Gamepads& gamepads() { return m_pads; }
    // Whether a focus loss or a move to the background is told to the game (Input::focusLost),
    // which pauses a round. Off when automation drives the game: windows sharing one virtual
    // display take the focus from each other. Held presses are let go either way.
    void setReportFocusLoss(bool on) { m_reportFocusLoss = on; }

private:
    Action key(const SDL_Event& e, World& world);
    void mouse(const SDL_Event& e, World& world);
    void finger(const SDL_Event& e, World& world);
    void focusLost(World& world);
    void focusGained(World& world);
    glm::vec2 fromWindow(int x, int y) const;
    int pointerForNewFinger() const;

    glm::vec2 m_scale{1, 1};
    glm::vec2 m_drawable{0, 0};
    bool m_quit = false;
    bool m_focusLost = false;
    bool m_reportFocusLoss = true;
    bool m_mouseHeld = false;
    glm::vec2 m_mousePosition{0, 0};
    struct Finger { int pointer; glm::vec2 position; };
    // (touch device, finger) to its pointer number and last position.
    std::map<std::pair<std::int64_t, std::int64_t>, Finger> m_fingers;
    Gamepads m_pads;
};

} // namespace engine
