#include "engine/core/Input.h"

namespace engine {

void Input::beginFrame() {
    m_down.fill(false);
    m_up.fill(false);
    for (const auto& e : m_queuedKeys) {
        const auto i = idx(e.key);
        if (e.down) {
            if (!m_held[i]) m_down[i] = true;
            m_held[i] = true;
        } else {
            if (m_held[i]) m_up[i] = true;
            m_held[i] = false;
        }
    }
    m_queuedKeys.clear();
    m_pointer.swap(m_queuedPointer);
    m_queuedPointer.clear();
}

} // namespace engine
