/*
 * Gathers events between frames and turns them into the state one frame reads. The queue methods
 * only store; beginFrame replays what they stored, in arrival order, into held flags that last
 * across frames and down/up flags that are cleared each time. A controller button with a matching
 * key feeds both sets.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// The keys a controller's buttons stand for.
std::optional<Key> keyOf(PadButton b) {
    switch (b) {
    case PadButton::DpadLeft: return Key::Left;
    case PadButton::DpadRight: return Key::Right;
    case PadButton::DpadUp: return Key::Up;
    case PadButton::DpadDown: return Key::Down;
    case PadButton::South: return Key::Enter;
    case PadButton::East: return Key::Escape;
    default: return std::nullopt;
    }
}

// Goes down or up once per change of the held flag; a repeat of the same state changes nothing.
void apply(bool down, bool& held, bool& wentDown, bool& wentUp) {
    if (down) {
        if (!held) wentDown = true;
        held = true;
    } else {
        if (held) wentUp = true;
        held = false;
    }
}

} // namespace

void Input::queuePad(PadButton b, bool down) {
    m_queuedPad.push_back({b, down});
    if (auto k = keyOf(b)) queueKey(*k, down);
}

void Input::queueAxis(PadAxis a, float value) {
    // The finite test comes first because clamp would let NaN through; infinity also becomes 0,
    // not 1. A later value in the same frame overwrites the earlier one.
    m_queuedAxes[idx(a)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::beginFrame() {
    // Has to run before the queues are emptied below.
    m_activity = !m_queuedKeys.empty() || !m_queuedPad.empty() || !m_queuedPointer.empty() || m_queuedPadRemoved;
    for (float a : m_queuedAxes) m_activity = m_activity || std::abs(a) > kStickActivity;
    m_down.fill(false);
    m_up.fill(false);
    for (const auto& e : m_queuedKeys) {
        const auto i = idx(e.key);
        // A press and release queued together set both flags and leave held false.
        apply(e.down, m_held[i], m_down[i], m_up[i]);
    }
    m_queuedKeys.clear();
    m_padDown.fill(false);
    m_padUp.fill(false);
    for (const auto& e : m_queuedPad) {
        const auto i = idx(e.button);
        apply(e.down, m_padHeld[i], m_padDown[i], m_padUp[i]);
    }
    m_queuedPad.clear();
    // Copied without a reset, so a stick keeps its value until a new one is queued.
    m_axes = m_queuedAxes;
    m_padRemoved = m_queuedPadRemoved;
    m_queuedPadRemoved = false;
    m_focusLost = m_queuedFocusLost;
    m_queuedFocusLost = false;
    m_pointer.swap(m_queuedPointer);
    m_queuedPointer.clear();
}

} // namespace engine
