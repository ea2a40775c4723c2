#include "engine/render/AboveViews.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

// A face's samples lie this far in from its corners and edges (towards its centre), so that a
// ray from one does not graze the faces sharing its edges.
constexpr float kInset = 1e-3f;
// At most this many samples along a face's side: bounds the time for the largest faces.
constexpr int kMostAlongSide = 32;

// Unit directions towards the eye: straight down first (it shows most faces, which then need
// no other), then every azimuth step at each elevation from the highest down to the lowest.
std::vector<glm::vec3> viewDirections(const AboveViews& v) {
    std::vector<glm::vec3> out{glm::vec3(0.0f, 1.0f, 0.0f)};
    const float azStep = std::max(v.azimuthStepDegrees, 1.0f), elStep = std::max(v.elevationStepDegrees, 1.0f);
    const float lowest = std::clamp(v.minElevationDegrees, -89.0f, 90.0f);
    const int steps = static_cast<int>(std::ceil((90.0f - lowest) / elStep - 1e-3f));
    for (int i = 1; i <= steps; ++i) {
        const float el = std::max(lowest, 90.0f - static_cast<float>(i) * elStep);
        for (float az = 0; az < 360.0f - 1e-3f; az += azStep) {
            const float e = glm::radians(el), a = glm::radians(az);
            out.emplace_back(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        }
    }
    return out;
}

struct Triangle {
    glm::vec3 a, ab, ac;   // a corner and its two sides
    glm::vec3 normal;      // unnormalised, outward
};

// The distance along the ray to the triangle, or a negative value when it misses (both sides).
float hitDistance(const Triangle& t, const glm::vec3& origin, const glm::vec3& dir) {
    const glm::vec3 p = glm::cross(dir, t.ac);
    const float det = glm::dot(t.ab, p);
    if (std::fabs(det) < 1e-12f) return -1.0f;
    const float inv = 1.0f / det;
    const glm::vec3 s = origin - t.a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const glm::vec3 q = glm::cross(s, t.ab);
    const float v = glm::dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return glm::dot(t.ac, q) * inv;
}

} // namespace

Mesh seenFromViewsAbove(const Mesh& mesh, const AboveViews& views) {
    const std::size_t count = mesh.triangleCount();
    if (count == 0 || !mesh.valid()) return mesh;
    std::vector<Triangle> tris(count);
    for (std::size_t t = 0; t < count; ++t) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t * 3]].position, b = mesh.vertices[mesh.indices[t * 3 + 1]].position,
                        c = mesh.vertices[mesh.indices[t * 3 + 2]].position;
        tris[t] = {a, b - a, c - a, glm::cross(b - a, c - a)};
    }
    const std::vector<glm::vec3> directions = viewDirections(views);
    const float spacing = std::max(views.cell, 1e-4f);

    // Per view, the faces turned to its eye: only they are drawn, so only they hide anything.
    std::vector<std::vector<std::uint32_t>> facing(directions.size());
    for (std::size_t v = 0; v < directions.size(); ++v)
        for (std::size_t o = 0; o < count; ++o)
            if (glm::dot(tris[o].normal, directions[v]) > 0) facing[v].push_back(static_cast<std::uint32_t>(o));

    // Whether the eye of view v sees the point: no face turned to it lies in front of the point
    // by more than the tie. `last` is the face that hid the previous point: tried first.
    const auto seenAlong = [&](const glm::vec3& point, std::size_t v, std::size_t self, std::size_t& last) {
        const glm::vec3& dir = directions[v];
        if (last < count && last != self && glm::dot(tris[last].normal, dir) > 0 && hitDistance(tris[last], point, dir) > views.tie)
            return false;
        for (const std::uint32_t o : facing[v]) {
            if (o == self) continue;
            if (hitDistance(tris[o], point, dir) > views.tie) {
                last = o;
                return false;
            }
        }
        return true;
    };

    std::vector<glm::vec3> samples;
    const auto shows = [&](std::size_t t) {
        const Triangle& tri = tris[t];
        const float longest = std::max({glm::length(tri.ab), glm::length(tri.ac), glm::length(tri.ac - tri.ab)});
        const int n = std::clamp(static_cast<int>(std::ceil(longest / spacing)), 1, kMostAlongSide);
        // Barycentric grid points pulled in towards the centre; the centre first.
        const glm::vec3 centre = tri.a + (tri.ab + tri.ac) / 3.0f;
        samples.assign(1, centre);
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j) {
                const glm::vec3 p = tri.a + tri.ab * (static_cast<float>(i) / static_cast<float>(n)) +
                                    tri.ac * (static_cast<float>(j) / static_cast<float>(n));
                const glm::vec3 towards = centre - p;
                const float len = glm::length(towards);
                samples.push_back(len > kInset ? p + towards * (kInset / len) : centre);
            }
        std::size_t last = count;
        for (std::size_t v = 0; v < directions.size(); ++v) {
            if (glm::dot(tri.normal, directions[v]) <= 0) continue;  // its back faces that eye
            for (const glm::vec3& p : samples)
                if (seenAlong(p, v, t, last)) return true;
        }
        return false;
    };
    return keptTriangles(mesh, [&](std::size_t firstIndex) { return shows(firstIndex / 3); });
}

} // namespace engine
