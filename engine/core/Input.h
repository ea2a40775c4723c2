#pragma once
// Input of one frame: keys that went down or up, pointer events, and the game controller.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : std::size_t { Escape, Left, Right, Up, Down, A, D, O, Space, Enter, Count };

// Buttons of a game controller by position, whatever their labels: south is the bottom face
// button, east the right one.
enum class PadButton : std::size_t {
    South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Axes of a game controller, -1..1 (y positive downwards).
enum class PadAxis : std::size_t { LeftX, LeftY, Count };

struct PointerEvent {
    enum class Type { Down, Move, Up, Wheel };
    Type type = Type::Down;
    int pointer = 0;        // 0 for the mouse, finger ids above
    glm::vec2 position{};   // window pixels, origin top-left
    float wheel = 0;        // wheel steps, positive away from the user (Wheel only)
};

class Input {
public:
    // Read by components during a frame.
    bool keyDown(Key k) const { return m_down[idx(k)]; }
    bool keyUp(Key k) const { return m_up[idx(k)]; }
    bool keyHeld(Key k) const { return m_held[idx(k)]; }
    const std::vector<PointerEvent>& pointerEvents() const { return m_pointer; }
    bool padDown(PadButton b) const { return m_padDown[idx(b)]; }
    bool padUp(PadButton b) const { return m_padUp[idx(b)]; }
    bool padHeld(PadButton b) const { return m_padHeld[idx(b)]; }
    float axis(PadAxis a) const { return m_axes[idx(a)]; }
    // A controller was pulled out since the last frame (its buttons and axes were let go).
    bool padRemoved() const { return m_padRemoved; }
    // The game lost the player's attention since the last frame: its window lost the focus or
    // the app went to the background. Not an activity: the player did nothing in the game.
    bool focusLost() const { return m_focusLost; }
    // Anything a player did reached this frame: a key, a pointer, a controller's button, a stick
    // pushed past kStickActivity or a controller pulled out.
    bool anyActivity() const { return m_activity; }
    static constexpr float kStickActivity = 0.35f;

    // Written by the platform (or a test) between frames; they take effect at the next frame.
    void queueKey(Key k, bool down) { m_queuedKeys.push_back({k, down}); }
    void queuePointer(const PointerEvent& e) { m_queuedPointer.push_back(e); }
    // A controller's button. The d-pad also presses the arrow keys, south presses Enter and
    // east the back key (Escape), so every screen that takes keys takes the controller too.
    void queuePad(PadButton b, bool down);
    // A controller's axis; values beyond -1..1 are clamped, a value that is not a number is 0.
    void queueAxis(PadAxis a, float value);
    void queuePadRemoved() { m_queuedPadRemoved = true; }
    void queueFocusLost() { m_queuedFocusLost = true; }

    // Start of a frame: the queued events become this frame's.
    void beginFrame();

private:
    template <class E>
    static std::size_t idx(E e) { return static_cast<std::size_t>(e); }
    struct KeyEvent { Key key; bool down; };
    struct PadEvent { PadButton button; bool down; };
    static constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::Count);
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_down{}, m_up{}, m_held{};
    std::array<bool, kPadButtons> m_padDown{}, m_padUp{}, m_padHeld{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> m_axes{}, m_queuedAxes{};
    bool m_padRemoved = false, m_queuedPadRemoved = false, m_activity = false;
    bool m_focusLost = false, m_queuedFocusLost = false;
    std::vector<KeyEvent> m_queuedKeys;
    std::vector<PadEvent> m_queuedPad;
    std::vector<PointerEvent> m_queuedPointer, m_pointer;
};

} // namespace engine
