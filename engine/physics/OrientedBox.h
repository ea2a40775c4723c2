#pragma once
// A box with any orientation in world space, and the exact test for whether two of them overlap.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct OrientedBox {
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};      // columns: the box's own x, y and z axes (unit length) in world space
    glm::vec3 halfSize{0.0f};  // half extents along those axes

    // True when the boxes share interior volume; boxes that only touch do not overlap.
    bool overlaps(const OrientedBox& other) const;
};

} // namespace engine
