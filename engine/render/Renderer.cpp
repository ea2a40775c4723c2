#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

Renderer::OverlayId Renderer::addOverlay(OverlayProvider provider) {
    const OverlayId id = m_nextId++;
    if (provider) m_overlays.push_back({id, std::move(provider)});
    return id;
}

void Renderer::removeOverlay(OverlayId id) {
    for (Entry& e : m_overlays)
        if (e.id == id) e.provider = nullptr; // erased after collection, so a running loop stays valid
    if (!m_collecting) std::erase_if(m_overlays, [](const Entry& e) { return !e.provider; });
}

std::size_t Renderer::overlayCount() const {
    return static_cast<std::size_t>(std::count_if(m_overlays.begin(), m_overlays.end(),
                                                  [](const Entry& e) { return static_cast<bool>(e.provider); }));
}

void Renderer::drawStartPicture(glm::vec4 colour) {
    fillWindow(colour);
    m_startPicture = colour;
}

void Renderer::setViewportSize(glm::ivec2 size) { m_viewport = glm::max(size, glm::ivec2(0)); }

const DrawList2D& Renderer::collectOverlays() {
    m_overlay.clear();
    m_collecting = true;
    // Indexed loop: a provider may add an overlay, which then runs in this frame after the others.
    for (std::size_t i = 0; i < m_overlays.size(); ++i) {
        OverlayProvider p = m_overlays[i].provider; // copy: the entry may be cleared while it runs
        if (p) p(m_overlay, m_viewport);
    }
    m_collecting = false;
    std::erase_if(m_overlays, [](const Entry& e) { return !e.provider; });
    return m_overlay;
}

} // namespace engine
