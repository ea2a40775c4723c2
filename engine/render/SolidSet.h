#pragma once
// Closed convex solids placed in one frame. Whatever lies inside them, taken together, is never
// seen from anywhere: a figure riding in a closed cabin of body and glass, a face pressed between
// two parts. Unlike mergeVisible, which tests a face against one solid at a time, a face that
// crosses from one solid into the next counts as hidden too.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// The planes of a closed convex mesh placed by the transform, each once: xyz the outward normal,
// w the distance (inside where dot(n, p) <= w). `bounds` takes in the placed corners.
std::vector<glm::vec4> convexPlanes(const Mesh& shape, const glm::mat4& transform, Bounds& bounds);

class SolidSet {
public:
    // A closed convex mesh (box, prism, cone, ball) placed by the transform. Meshes that are not
    // closed and convex must not be added: what they seem to enclose would vanish.
    void add(const Mesh& shape, const glm::mat4& transform);
    bool empty() const { return m_solids.empty(); }
    std::size_t size() const { return m_solids.size(); }

    // Whether the triangle lies wholly inside the solids taken together. A part of it lying on a
    // solid's face and facing the same way counts as outside that solid (it is that face, or a
    // face flush with it), so the solids' own surface is never hidden.
    bool hides(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const;
    // The mesh without the triangles the solids hide (positions in the solids' frame); vertices
    // no kept triangle uses are dropped.
    Mesh withoutHidden(const Mesh& mesh) const;

private:
    struct Solid {
        std::vector<glm::vec4> planes;  // xyz outward normal, w distance: inside where dot(n, p) <= w
        Bounds bounds;
    };
    using Polygon = std::vector<glm::vec3>;
    // Whether the convex polygon (facing `normal`) lies inside the solids from `first` on, among
    // `candidates`; `budget` bounds the pieces examined (a polygon not settled counts as seen).
    bool covered(const Polygon& polygon, const glm::vec3& normal, const std::vector<const Solid*>& candidates,
                 std::size_t first, int& budget) const;

    std::vector<Solid> m_solids;
};

} // namespace engine
