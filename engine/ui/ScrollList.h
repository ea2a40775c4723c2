#pragma once
// A vertical scroll list. The object holding it is the viewport; its first child with a
// RectTransform is the content, normally anchored and pivoted at the viewport's top. Content
// outside the viewport is clipped (drawing and hits). Dragging moves the content with the
// pointer; a drag further than dragThreshold takes the press away from the button under the
// pointer, so it does not click. The wheel scrolls by wheelStep per step.
//
// Limits: the content's top never comes below the viewport's top and its bottom never above
// the viewport's bottom; content shorter than the viewport stays at the top. For drags on
// empty space the viewport needs a raycast target (a UiImage, transparent if need be).
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class ScrollList : public Component {
public:
    // Distance in window pixels a pointer must move before it drags (default 12).
    float dragThreshold() const { return m_dragThreshold; }
    void setDragThreshold(float pixels) { m_dragThreshold = pixels > 0 ? pixels : 0; }
    // Canvas units per wheel step (default 120).
    float wheelStep() const { return m_wheelStep; }
    void setWheelStep(float units) { m_wheelStep = units; }

    // The content's rect, or nullptr when the viewport has no child with one.
    RectTransform* content() const;
    // How far the content's top is above the viewport's top, in canvas units (0: at the top).
    float scrollPosition() const;
    // The largest scroll position the limits allow.
    float maxScroll() const;
    void setScrollPosition(float position);
    // Moves the content up (positive: towards later items) and applies the limits.
    void scrollBy(float units);
    // A drag by a window-pixel delta (content follows the pointer).
    void dragBy(glm::vec2 windowDelta);
    // Wheel steps, positive away from the user: towards the top of the list.
    void wheel(float steps);
    // Keeps the content inside the limits (run every frame, after items were added or removed).
    void applyLimits();

protected:
    void update() override { applyLimits(); }

private:
    struct Extent { float top, bottom, viewTop, viewBottom; };
    bool extent(Extent& e) const;

    float m_dragThreshold = 12;
    float m_wheelStep = 120;
};

} // namespace engine
