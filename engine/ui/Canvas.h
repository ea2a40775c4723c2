#pragma once
// The root of a UI tree. Its rect fills the window; canvas units map to window pixels with one
// uniform scale, chosen so that the reference resolution fits the window. Children anchored to
// its edges therefore stretch with the window, and a 1080 x 1920 layout keeps its proportions.
// A RectTransform on the canvas object itself is ignored. While active and enabled it is on the
// world's CanvasList.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Canvas : public Component {
public:
    ~Canvas() override;

    static constexpr glm::vec2 DefaultReference{1080.0f, 1920.0f};

    // The layout size the UI is designed for (portrait by default).
    glm::vec2 referenceResolution() const { return m_reference; }
    // Non-positive sides are logged and ignored.
    void setReferenceResolution(glm::vec2 r);
    // Canvases with a higher order draw on top (and take hits first); ties keep hierarchy order.
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }

    // Window pixels per canvas unit: min(width / ref.x, height / ref.y); 0 for an empty window.
    float scale() const;
    // The canvas rect in canvas units (the window size divided by the scale).
    glm::vec2 size() const;
    // The placement of the canvas rect itself (origin bottom-left of the window).
    UiPlacement placement() const;

    // The canvas placement for a window size and reference resolution.
    static UiPlacement placementFor(glm::ivec2 windowPixels, glm::vec2 reference);

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class CanvasList;
    glm::vec2 m_reference = DefaultReference;
    int m_sortOrder = 0;
    bool m_listed = false;  // on the world's CanvasList
};

} // namespace engine
