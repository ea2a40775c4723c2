/*
 * Maps points between an object's own UI space and window pixels through one affine matrix, and
 * builds translate, rotate and scale matrices. Hit tests take the window point back into own
 * space, so a rotated rect needs only a plain box test.
 */
#include "engine/ui/UiPlacement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

bool UiRect::contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && max.x >= min.x &&
           max.y >= min.y;
}

UiRect UiRect::intersect(const UiRect& o) const {
    // Boxes apart give an inverted result: x 0..2 and 5..9 become min 5, max 2, which empty() and
    // contains() treat as nothing.
    return {glm::max(min, o.min), glm::min(max, o.max)};
}

glm::vec2 UiPlacement::toWindowPoint(glm::vec2 local) const {
    const glm::vec3 p = toWindow * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

std::array<glm::vec2, 4> UiPlacement::windowCorners(const UiRect& r) const {
    return {toWindowPoint({r.min.x, r.max.y}), toWindowPoint({r.max.x, r.max.y}),
            toWindowPoint({r.max.x, r.min.y}), toWindowPoint({r.min.x, r.min.y})};
}

UiRect UiPlacement::windowBounds() const {
    const auto c = windowCorners();
    // Starts from a real corner; starting from zero would stretch the bounds to the window's
    // origin.
    UiRect b{c[0], c[0]};
    for (const auto& p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

bool UiPlacement::toLocal(glm::vec2 windowPoint, glm::vec2& local) const {
    // A collapsed map (scale 0, zero-sized window) has no inverse: nothing can be hit there.
    const float det = glm::determinant(toWindow);
    // Written as a negated test so that a NaN determinant is refused too; local is then left
    // unset.
    if (!(std::abs(det) > 1e-12f)) return false;
    const glm::vec3 p = glm::inverse(toWindow) * glm::vec3(windowPoint, 1.0f);
    local = {p.x, p.y};
    return true;
}

bool UiPlacement::containsWindowPoint(glm::vec2 windowPoint) const {
    glm::vec2 local;
    return toLocal(windowPoint, local) && rect.contains(local);
}

glm::vec2 UiPlacement::pixelsPerUnit() const {
    // The first two columns are where the unit axes land, so their lengths give the scale whatever
    // the rotation.
    return {glm::length(glm::vec2(toWindow[0])), glm::length(glm::vec2(toWindow[1]))};
}

glm::mat3 uiTranslate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm indexes columns first: the third column holds the offset.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 uiRotate(float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0.0f);   // +x turns towards +y
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}

glm::mat3 uiScale(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

} // namespace engine
