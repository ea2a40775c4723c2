#include "engine/render/MeshRendererList.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRendererList::add(MeshRenderer& r) {
    if (r.m_listIndex >= 0) return;
    r.m_listIndex = static_cast<int>(m_renderers.size());
    m_renderers.push_back(&r);
}

void MeshRendererList::remove(MeshRenderer& r) {
    if (r.m_listIndex < 0) return;
    m_renderers[static_cast<std::size_t>(r.m_listIndex)] = nullptr;
    r.m_listIndex = -1;
    ++m_gaps;
}

const std::vector<MeshRenderer*>& MeshRendererList::renderers() {
    if (m_gaps == 0) return m_renderers;
    // Closing the gaps keeps the order; removals cost nothing until the next frame reads.
    std::erase(m_renderers, nullptr);
    for (std::size_t i = 0; i < m_renderers.size(); ++i) m_renderers[i]->m_listIndex = static_cast<int>(i);
    m_gaps = 0;
    return m_renderers;
}

} // namespace engine
