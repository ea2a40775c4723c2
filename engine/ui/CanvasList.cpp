/*
 * Keeps the canvas list and each canvas's m_listed flag in step, so a repeated add or remove
 * changes nothing.
 */
#include "engine/ui/CanvasList.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

void CanvasList::add(Canvas& c) {
    if (c.m_listed) return;
    c.m_listed = true;
    m_canvases.push_back(&c);
    ++m_version;
}

void CanvasList::remove(Canvas& c) {
    if (!c.m_listed) return;
    c.m_listed = false;
    std::erase(m_canvases, &c);
    ++m_version;
}

} // namespace engine
