#include "engine/core/Routine.h"

namespace engine {

void Routine::resume() {
    if (!m_handle || m_handle.done()) return;
    m_handle.promise().wait = Wait::None;
    m_handle.resume();
    if (auto e = m_handle.promise().error) {
        m_handle.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

bool Routine::countDown(float scaledSeconds) {
    if (!m_handle) return false;
    auto& p = m_handle.promise();
    p.remaining -= scaledSeconds;
    return p.remaining <= 1e-6f; // float sums of frame times land a hair short of round delays
}

} // namespace engine
