#include "engine/ui/Canvas.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasList.h"

namespace engine {

Canvas::~Canvas() {
    if (m_listed) world().perWorld<CanvasList>().remove(*this);
}

void Canvas::onActivate() { world().perWorld<CanvasList>().add(*this); }

void Canvas::onDeactivate() { world().perWorld<CanvasList>().remove(*this); }

void Canvas::setReferenceResolution(glm::vec2 r) {
    if (!(r.x > 0 && r.y > 0)) {
        world().log().warning("Canvas '" + object().name() + "': reference resolution " +
                              std::to_string(r.x) + " x " + std::to_string(r.y) +
                              " is not positive; keeping the previous one");
        return;
    }
    m_reference = r;
}

float Canvas::scale() const { return placement().canvasScale; }

glm::vec2 Canvas::size() const { return placement().rect.size(); }

UiPlacement Canvas::placement() const {
    return placementFor(world().app().screenSize(), m_reference);
}

UiPlacement Canvas::placementFor(glm::ivec2 windowPixels, glm::vec2 reference) {
    UiPlacement p;
    const glm::vec2 w(windowPixels);
    if (!(w.x > 0 && w.y > 0) || !(reference.x > 0 && reference.y > 0)) {
        // No window to draw in (minimised): the layout keeps its reference size and the map
        // collapses, so nothing is drawn or hit.
        p.canvasScale = 0;
        p.rect = {{0, 0}, reference.x > 0 && reference.y > 0 ? reference : DefaultReference};
        p.toWindow = glm::mat3(0.0f);
        p.toWindow[2][2] = 1.0f;
        return p;
    }
    const float s = std::min(w.x / reference.x, w.y / reference.y);
    p.canvasScale = s;
    p.rect = {{0, 0}, w / s};
    // Canvas y runs up from the bottom of the window; window y runs down from the top.
    p.toWindow = glm::mat3(1.0f);
    p.toWindow[0] = glm::vec3(s, 0, 0);
    p.toWindow[1] = glm::vec3(0, -s, 0);
    p.toWindow[2] = glm::vec3(0, w.y, 1);
    return p;
}

} // namespace engine
