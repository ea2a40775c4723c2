#pragma once
// Where a UI object sits on screen: its rect in its own space and the map from there to window
// pixels.
//
// UI space: canvas units, y up, origin at the object's pivot. The canvas itself has its origin at
// the bottom-left of the window. Window pixels: origin top-left, y down. A positive rotation
// turns +x towards +y, that is counter-clockwise on screen.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned box given by its two extreme corners (in UI space min is the bottom-left).
struct UiRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Inclusive on every edge; an inverted box (max below min) contains nothing.
    bool contains(glm::vec2 p) const;
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
    // The overlap of two boxes (empty when they do not overlap).
    UiRect intersect(const UiRect& o) const;
};

struct UiPlacement {
    glm::mat3 toWindow{1.0f};   // 2D affine map: own UI space -> window pixels
    UiRect rect;                // the object's rect in its own UI space
    float canvasScale = 1;      // window pixels per canvas unit of the canvas it is under

    // A point of the own UI space in window pixels.
    glm::vec2 toWindowPoint(glm::vec2 local) const;
    // The four corners of a rect of the own space in window pixels: top-left, top-right,
    // bottom-right, bottom-left (the rect's own edges, before rotation), as Quad2D wants them.
    std::array<glm::vec2, 4> windowCorners(const UiRect& r) const;
    std::array<glm::vec2, 4> windowCorners() const { return windowCorners(rect); }
    // Axis-aligned bounds of the rect in window pixels (min is the top-left).
    UiRect windowBounds() const;
    // The window point in the own UI space; false when the map cannot be inverted (zero scale).
    bool toLocal(glm::vec2 windowPoint, glm::vec2& local) const;
    // Whether the window point lies inside the rect (rotation and scale included).
    bool containsWindowPoint(glm::vec2 windowPoint) const;
    // Window pixels per UI unit along the own x and y axes.
    glm::vec2 pixelsPerUnit() const;
};

// 2D affine helpers on 3x3 matrices.
glm::mat3 uiTranslate(glm::vec2 t);
glm::mat3 uiRotate(float degrees);
glm::mat3 uiScale(glm::vec2 s);

} // namespace engine
