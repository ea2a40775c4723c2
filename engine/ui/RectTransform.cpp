/*
 * Turns anchors, pivot, offset and size into a placement in window space. placementOf climbs from
 * an object to the nearest canvas, then places each RectTransform inside its parent's result on
 * the way back down. Nothing is cached, so every query sees the current values but walks the
 * ancestors again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::pin(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    pin(anchor, anchor, position, size);
}

void RectTransform::pin(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    m_anchorMin = m_anchorMax = anchor;
    m_pivot = pivot;
    m_anchoredPosition = position;
    m_sizeDelta = size;
}

void RectTransform::stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_pivot = {0.5f, 0.5f};
    // With the pivot centred, the rect's centre moves by half the difference of the insets.
    m_anchoredPosition = (insetMin - insetMax) * 0.5f;
    m_sizeDelta = -(insetMin + insetMax);
}

glm::vec2 RectTransform::sizeIn(glm::vec2 parentSize) const {
    return (m_anchorMax - m_anchorMin) * parentSize + m_sizeDelta;
}

UiPlacement RectTransform::placeIn(const UiPlacement& parent) const {
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 size = sizeIn(parentSize);
    const glm::vec2 reference = parent.rect.min + parentSize * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    const glm::vec2 pivotAt = reference + m_anchoredPosition;

    UiPlacement p;
    p.canvasScale = parent.canvasScale;
    p.rect = {-m_pivot * size, (glm::vec2(1.0f) - m_pivot) * size};
    // Applied right to left: scale and rotation act while the pivot is still the origin, and only
    // then does the rect move to its place in the parent.
    p.toWindow = parent.toWindow * uiTranslate(pivotAt) * uiRotate(m_zRotation) * uiScale(m_scale);
    return p;
}

UiPlacement RectTransform::placement() const { return placementOf(object()); }

glm::vec2 RectTransform::windowCenter() const {
    const UiPlacement p = placement();
    return p.toWindowPoint(p.rect.center());
}

UiPlacement RectTransform::placementOf(const SceneObject& o) {
    if (auto* canvas = o.getComponent<Canvas>()) return canvas->placement();
    const UiPlacement parent =
        o.parent() ? placementOf(*o.parent())
                   : Canvas::placementFor(o.world().app().screenSize(), Canvas::DefaultReference);
    if (auto* rt = o.getComponent<RectTransform>()) return rt->placeIn(parent);
    return parent;
}

} // namespace engine
