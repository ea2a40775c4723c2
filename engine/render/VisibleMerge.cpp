#include "engine/render/VisibleMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/SolidSet.h"

namespace engine {

namespace {

constexpr float Eps = 1e-4f;

// A convex solid as the planes of its faces (inside: dot(n, p) <= d) and its bounds.
struct Solid {
    std::vector<glm::vec4> planes;  // xyz normal, w distance
    Bounds bounds;
};

Solid solidOf(const MeshPart& part) {
    Solid s;
    s.planes = convexPlanes(part.mesh, part.transform, s.bounds);
    return s;
}

// Inside or on the solid; on a face that looks the same way as the triangle does not count.
bool inside(const Solid& s, const glm::vec3 (&tri)[3], const glm::vec3& normal) {
    for (const glm::vec4& q : s.planes) {
        const glm::vec3 n(q);
        const float limit = glm::dot(n, normal) > 0.999f ? -Eps : Eps;
        for (const glm::vec3& p : tri)
            if (glm::dot(n, p) - q.w > limit) return false;
    }
    return !s.planes.empty();
}

// Solids bucketed on a grid over x and z, so a triangle is tested against its neighbours only.
class SolidGrid {
public:
    explicit SolidGrid(const std::vector<Solid>& solids) : m_solids(solids) {
        for (const Solid& s : solids)
            if (!s.bounds.empty()) m_all.add(s.bounds.min), m_all.add(s.bounds.max);
        m_cell = std::max({m_all.size().x, m_all.size().z, 1e-3f}) / static_cast<float>(Cells);
        m_cells.resize(Cells * Cells);
        for (std::size_t i = 0; i < solids.size(); ++i) {
            if (solids[i].planes.empty()) continue;
            const auto [x0, z0, x1, z1] = range(solids[i].bounds);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) m_cells[static_cast<std::size_t>(z * Cells + x)].push_back(i);
        }
    }

    // Calls f(index) for every solid whose bounds hold the box. A solid that holds the box holds
    // its centre, so it is listed in the centre's cell: that cell is the only one to look in.
    template <class F> void near(const Bounds& b, F&& f) const {
        if (m_all.empty()) return;
        const glm::vec3 c = b.centre();
        for (std::size_t i : m_cells[static_cast<std::size_t>(cellOf(c.z, m_all.min.z) * Cells + cellOf(c.x, m_all.min.x))]) {
            const Bounds& s = m_solids[i].bounds;
            if (glm::all(glm::lessThanEqual(s.min - Eps, b.min)) && glm::all(glm::greaterThanEqual(s.max + Eps, b.max)))
                f(i);
        }
    }

private:
    static constexpr int Cells = 96;
    struct Range { int x0, z0, x1, z1; };
    int cellOf(float v, float origin) const {
        return std::clamp(static_cast<int>(std::floor((v - origin) / m_cell)), 0, Cells - 1);
    }
    Range range(const Bounds& b) const {
        return {cellOf(b.min.x, m_all.min.x), cellOf(b.min.z, m_all.min.z), cellOf(b.max.x, m_all.min.x),
                cellOf(b.max.z, m_all.min.z)};
    }

    const std::vector<Solid>& m_solids;
    Bounds m_all;
    float m_cell = 1;
    std::vector<std::vector<std::size_t>> m_cells;
};

} // namespace

Mesh mergeVisible(const std::vector<MeshPart>& parts, const std::vector<bool>& solid) {
    std::vector<Solid> solids(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (i < solid.size() && solid[i] && parts[i].mesh.valid()) solids[i] = solidOf(parts[i]);
    const SolidGrid grid(solids);

    // One part at a time: its triangles are tested and the visible ones copied out before the
    // next part is laid out, so the whole model is never held twice (merge() would lay the parts
    // out in this same order, the vertices of each part together).
    Mesh out;
    std::size_t indices = 0;
    for (const MeshPart& p : parts)
        if (p.mesh.valid()) indices += p.mesh.indices.size();
    out.indices.reserve(indices);
    std::vector<MeshPart> one;
    std::vector<std::uint32_t> remap;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        if (!parts[part].mesh.valid()) continue;
        one.clear();
        one.push_back(parts[part]);
        const Mesh all = merge(one);
        remap.assign(all.vertices.size(), UINT32_MAX);
        for (std::size_t t = 0; t + 2 < all.indices.size(); t += 3) {
            const glm::vec3 tri[3] = {all.vertices[all.indices[t]].position,
                                      all.vertices[all.indices[t + 1]].position,
                                      all.vertices[all.indices[t + 2]].position};
            glm::vec3 normal = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
            const float len = glm::length(normal);
            bool hidden = false;
            if (len > 1e-12f) {
                normal /= len;
                Bounds b;
                for (const glm::vec3& p : tri) b.add(p);
                grid.near(b, [&](std::size_t i) {
                    if (!hidden && i != part) hidden = inside(solids[i], tri, normal);
                });
            }
            if (hidden) continue;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = all.indices[t + static_cast<std::size_t>(k)];
                if (remap[v] == UINT32_MAX) {
                    remap[v] = static_cast<std::uint32_t>(out.vertices.size());
                    out.vertices.push_back(all.vertices[v]);
                }
                out.indices.push_back(remap[v]);
            }
        }
    }
    return out;
}

} // namespace engine
