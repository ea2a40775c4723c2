/*
 * Finds triangles buried inside a union of convex solids, so that a mesh can drop them. add()
 * turns a shape into outward planes and a bounding box; hides() picks the solids whose boxes touch
 * the triangle, and covered() clips it against them in turn, handing each cut-off piece to the
 * next solid. The solids must be added before withoutHidden() is called, in the space of the mesh
 * it filters.
 */
#include "engine/render/SolidSet.h"

#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

constexpr float Eps = 1e-4f;
// Pieces of a face examined per triangle before it is given up as seen.
constexpr int Budget = 4096;

// Twice the area of a convex polygon.
float doubleArea(const std::vector<glm::vec3>& p) {
    // Sums the cross products of a triangle fan around p[0]; fewer than three points give 0.
    glm::vec3 sum(0.0f);
    for (std::size_t i = 1; i + 1 < p.size(); ++i) sum += glm::cross(p[i] - p[0], p[i + 1] - p[0]);
    return glm::length(sum);
}

} // namespace

std::vector<glm::vec4> convexPlanes(const Mesh& shape, const glm::mat4& transform, Bounds& bounds) {
    std::vector<glm::vec4> planes;
    std::vector<glm::vec3> corners;
    corners.reserve(shape.vertices.size());
    glm::vec3 centre(0.0f);
    for (const Vertex& v : shape.vertices) {
        corners.push_back(glm::vec3(transform * glm::vec4(v.position, 1.0f)));
        bounds.add(corners.back());
        centre += corners.back();
    }
    if (corners.empty()) return planes;
    centre /= static_cast<float>(corners.size());
    for (std::size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        const glm::vec3 a = corners[shape.indices[t]], b = corners[shape.indices[t + 1]], c = corners[shape.indices[t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len <= 1e-12f) continue;
        n /= len;
        // The mean of the corners lies inside a convex shape, so a normal pointing towards it is
        // turned round.
        if (glm::dot(n, a - centre) < 0) n = -n; // outwards, whatever the winding
        const glm::vec4 plane(n, glm::dot(n, a));
        bool known = false;
        // Triangles of one flat face share a plane, so a box's 12 triangles leave 6 planes to clip
        // against.
        for (const glm::vec4& q : planes)
            known = known || (glm::dot(glm::vec3(q), n) > 1.0f - 1e-6f && std::fabs(q.w - plane.w) < Eps);
        if (!known) planes.push_back(plane);
    }
    return planes;
}

void SolidSet::add(const Mesh& shape, const glm::mat4& transform) {
    if (!shape.valid() || shape.empty()) return;
    Solid s;
    s.planes = convexPlanes(shape, transform, s.bounds);
    // Fewer than four planes cannot enclose a volume.
    if (s.planes.size() >= 4) m_solids.push_back(std::move(s));
}

bool SolidSet::covered(const Polygon& polygon, const glm::vec3& normal, const std::vector<const Solid*>& candidates,
                       std::size_t first, int& budget) const {
    // The budget is shared by the whole recursion. Running out answers "not covered", which keeps
    // a triangle rather than risk a hole.
    if (--budget < 0) return false;
    if (first >= candidates.size()) return false;
    const Solid& s = *candidates[first];
    Polygon rest = polygon, in, out;
    for (const glm::vec4& q : s.planes) {
        // For a point exactly on the plane, limit -Eps makes dp +Eps (outside) and limit Eps makes
        // it -Eps (inside). A triangle flush with a solid's outer face therefore stays visible.
        const glm::vec3 n(q);
        // On a face that looks the same way: outside. Elsewhere a little slack counts as inside.
        const float limit = glm::dot(n, normal) > 0.999f ? -Eps : Eps;
        in.clear();
        out.clear();
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const glm::vec3& p = rest[i];
            const glm::vec3& r = rest[(i + 1) % rest.size()];
            const float dp = glm::dot(n, p) - q.w - limit, dr = glm::dot(n, r) - q.w - limit;
            (dp <= 0 ? in : out).push_back(p);
            if ((dp <= 0) != (dr <= 0)) {
                // The edge crosses where the distance reaches 0: dp = -1 and dr = 3 give p + (r -
                // p) * 0.25. Both pieces get the point.
                const glm::vec3 x = p + (r - p) * (dp / (dp - dr));
                in.push_back(x);
                out.push_back(x);
            }
        }
        // The piece beyond this plane is outside this solid: the later solids must cover it.
        if (out.size() >= 3 && doubleArea(out) > 1e-10f && !covered(out, normal, candidates, first + 1, budget))
            return false;
        // The pieces cut off so far were all covered by later solids, or the loop would have
        // returned false.
        if (in.size() < 3 || doubleArea(in) <= 1e-10f) return true; // nothing left inside this solid
        rest.swap(in);
    }
    return true; // what is left lies inside this solid
}

bool SolidSet::hides(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const {
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float len = glm::length(normal);
    // A triangle without area has no normal to compare with the solids' faces, so it is kept.
    if (len <= 1e-12f || m_solids.empty()) return false;
    normal /= len;
    Bounds box;
    for (const glm::vec3& p : {a, b, c}) box.add(p);
    std::vector<const Solid*> candidates;
    for (const Solid& s : m_solids)
        if (glm::all(glm::lessThanEqual(s.bounds.min - Eps, box.max)) && glm::all(glm::greaterThanEqual(s.bounds.max + Eps, box.min)))
            candidates.push_back(&s);
    int budget = Budget;
    return covered({a, b, c}, normal, candidates, 0, budget);
}

Mesh SolidSet::withoutHidden(const Mesh& in) const {
    if (!in.valid() || m_solids.empty()) return in;
    return keptTriangles(in, [&](std::size_t t) {
        return !hides(in.vertices[in.indices[t]].position, in.vertices[in.indices[t + 1]].position,
                      in.vertices[in.indices[t + 2]].position);
    });
}

} // namespace engine
