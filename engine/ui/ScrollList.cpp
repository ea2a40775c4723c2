#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollList::content() const {
    for (auto* ch : object().children())
        if (!ch->removed())
            if (auto* rt = ch->getComponent<RectTransform>()) return rt;
    return nullptr;
}

bool ScrollList::extent(Extent& e) const {
    RectTransform* c = content();
    if (!c) return false;
    // Work in the viewport's own space, where the content's anchoredPosition lives.
    const UiRect view = RectTransform::placementOf(object()).rect;
    UiPlacement local;
    local.rect = view;
    const UiPlacement content = c->placeIn(local);
    const auto corners = content.windowCorners(); // here: corners in viewport space
    e.top = e.bottom = corners[0].y;
    for (const auto& p : corners) {
        e.top = std::max(e.top, p.y);
        e.bottom = std::min(e.bottom, p.y);
    }
    e.viewTop = view.max.y;
    e.viewBottom = view.min.y;
    return true;
}

float ScrollList::scrollPosition() const {
    Extent e;
    return extent(e) ? e.top - e.viewTop : 0;
}

float ScrollList::maxScroll() const {
    Extent e;
    if (!extent(e)) return 0;
    return std::max(0.0f, (e.top - e.bottom) - (e.viewTop - e.viewBottom));
}

void ScrollList::setScrollPosition(float position) { scrollBy(position - scrollPosition()); }

void ScrollList::scrollBy(float units) {
    RectTransform* c = content();
    if (!c || !std::isfinite(units)) return;
    c->setAnchoredPosition(c->anchoredPosition() + glm::vec2(0, units));
    applyLimits();
}

void ScrollList::dragBy(glm::vec2 windowDelta) {
    // The delta along the viewport's own up axis, in its units (rotation and scale included).
    const glm::vec2 up(RectTransform::placementOf(object()).toWindow[1]);
    const float len2 = glm::dot(up, up);
    if (!(len2 > 0)) return;
    scrollBy(glm::dot(windowDelta, up) / len2);
}

void ScrollList::wheel(float steps) { scrollBy(-steps * m_wheelStep); }

void ScrollList::applyLimits() {
    Extent e;
    if (!extent(e)) return;
    const float lowest = e.viewTop - e.top;        // moving by less leaves the top below the view's top
    const float highest = e.viewBottom - e.bottom; // moving by more lifts the bottom above the view's bottom
    const float move = lowest >= highest ? lowest : std::clamp(0.0f, lowest, highest);
    if (move == 0) return;
    RectTransform* c = content();
    c->setAnchoredPosition(c->anchoredPosition() + glm::vec2(0, move));
}

} // namespace engine
