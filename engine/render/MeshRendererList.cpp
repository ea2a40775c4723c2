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
    // Nothing reads the list in a headless run, so gaps are also closed once they are the most of
    // it; otherwise every round's removed renderers would stay behind as nulls. Removal never
    // happens while the render queue reads the list, so closing the gaps here is safe.
    if (m_gaps > 64 && m_gaps * 2 > m_renderers.size()) closeGaps();
}

const std::vector<MeshRenderer*>& MeshRendererList::renderers() {
    if (m_gaps > 0) closeGaps();
    return m_renderers;
}

void MeshRendererList::closeGaps() {
    // Closing the gaps keeps the order; removals cost nothing until the next frame reads.
    std::erase(m_renderers, nullptr);
    for (std::size_t i = 0; i < m_renderers.size(); ++i) m_renderers[i]->m_listIndex = static_cast<int>(i);
    m_gaps = 0;
}

} // namespace engine
