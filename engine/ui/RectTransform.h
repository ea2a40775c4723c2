#pragma once
// The rect of a UI object inside its parent's rect (the nearest ancestor with a RectTransform,
// or the canvas). Semantics follow the common engine convention:
//   anchors    - fractions of the parent rect, (0, 0) its bottom-left, (1, 1) its top-right
//                (y up); equal anchors pin a point, different ones stretch with the parent
//   size       - (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot      - fraction of the own rect that sits at the anchor point + anchoredPosition;
//                rotation (degrees, counter-clockwise on screen) and scale are about it
// Everything is in canvas units. The object's 3D transform plays no part in UI layout; an
// object without a RectTransform takes its parent's rect.
#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class SceneObject;
class World;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return m_anchorMin; }
    glm::vec2 anchorMax() const { return m_anchorMax; }
    glm::vec2 pivot() const { return m_pivot; }
    glm::vec2 anchoredPosition() const { return m_anchoredPosition; }
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    float zRotation() const { return m_zRotation; }
    glm::vec2 scale() const { return m_scale; }
    void setAnchorMin(glm::vec2 a) { m_anchorMin = a; }
    void setAnchorMax(glm::vec2 a) { m_anchorMax = a; }
    void setAnchors(glm::vec2 min, glm::vec2 max) { m_anchorMin = min; m_anchorMax = max; }
    void setPivot(glm::vec2 p) { m_pivot = p; }
    void setAnchoredPosition(glm::vec2 p) { m_anchoredPosition = p; }
    void setSizeDelta(glm::vec2 s) { m_sizeDelta = s; }
    void setZRotation(float degrees) { m_zRotation = degrees; }
    void setScale(glm::vec2 s) { m_scale = s; }

    // Shorthands: a fixed-size box pinned at one anchor point (pivot there too, unless given),
    // and a rect stretched over the whole parent with the given insets (left, bottom / right, top).
    void pin(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    void pin(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    void stretch(glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0});

    // Size and own rect (origin at the pivot) for a parent rect of the given size.
    glm::vec2 sizeIn(glm::vec2 parentSize) const;
    // The placement inside a parent placement.
    UiPlacement placeIn(const UiPlacement& parent) const;

    // Resolved through the hierarchy up to the canvas (a rect outside any canvas is placed in
    // a default canvas filling the window).
    UiPlacement placement() const;
    // Own rect in canvas units, origin at the pivot, before rotation and scale.
    UiRect rect() const { return placement().rect; }
    glm::vec2 size() const { return rect().size(); }
    // Corners in window pixels: top-left, top-right, bottom-right, bottom-left.
    std::array<glm::vec2, 4> windowCorners() const { return placement().windowCorners(); }
    // Centre of the rect in window pixels (where automation taps a button).
    glm::vec2 windowCenter() const;
    bool containsWindowPoint(glm::vec2 windowPoint) const { return placement().containsWindowPoint(windowPoint); }

    // Placement of any object: its canvas's if it holds one, else its RectTransform's inside its
    // parent's placement, else its parent's.
    static UiPlacement placementOf(const SceneObject& o);

private:
    glm::vec2 m_anchorMin{0.5f, 0.5f};
    glm::vec2 m_anchorMax{0.5f, 0.5f};
    glm::vec2 m_pivot{0.5f, 0.5f};
    glm::vec2 m_anchoredPosition{0, 0};
    glm::vec2 m_sizeDelta{100, 100};
    float m_zRotation = 0;
    glm::vec2 m_scale{1, 1};
};

} // namespace engine
