#pragma once
// Input of one frame: keys that went down or up, and pointer events.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : std::size_t { Escape, Left, Right, Up, Down, A, D, O, Space, Enter, Count };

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

    // Written by the platform (or a test) between frames; they take effect at the next frame.
    void queueKey(Key k, bool down) { m_queuedKeys.push_back({k, down}); }
    void queuePointer(const PointerEvent& e) { m_queuedPointer.push_back(e); }

    // Start of a frame: the queued events become this frame's.
    void beginFrame();

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    struct KeyEvent { Key key; bool down; };
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_down{}, m_up{}, m_held{};
    std::vector<KeyEvent> m_queuedKeys;
    std::vector<PointerEvent> m_queuedPointer, m_pointer;
};

} // namespace engine
