#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// Appends a flat quad a-b-c-d (counter-clockwise about its outward normal) with its own four
// vertices.
void addQuad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& normal) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const glm::vec3 ps[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) m.vertices.push_back({ps[i], normal, glm::vec4(1.0f), uvs[i]});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A right prism about y with the given corner count, corner 0 on +x. Each face's winding is
// checked against its outward normal rather than derived from the corner order by hand.
Mesh makePrism(float radius, float height, int sides) {
    radius = std::fabs(radius);
    height = std::fabs(height);
    const float top = height * 0.5f, bottom = -height * 0.5f;
    Mesh m;
    m.vertices.reserve(static_cast<std::size_t>(sides) * 6);
    std::vector<glm::vec2> ring(static_cast<std::size_t>(sides));
    constexpr float Tau = 6.28318530717958647692f;
    for (int i = 0; i < sides; ++i) {
        const float a = Tau * static_cast<float>(i) / static_cast<float>(sides);
        ring[static_cast<std::size_t>(i)] = {radius * std::cos(a), radius * std::sin(a)}; // (x, z)
    }
    // Sides: one flat quad per edge of the ring, normal through the edge's middle.
    for (int i = 0; i < sides; ++i) {
        const glm::vec2 p = ring[static_cast<std::size_t>(i)];
        const glm::vec2 q = ring[static_cast<std::size_t>((i + 1) % sides)];
        const glm::vec2 mid = (p + q) * 0.5f;
        const glm::vec3 n = glm::normalize(glm::vec3(mid.x, 0, mid.y));
        glm::vec3 a{p.x, bottom, p.y}, b{q.x, bottom, q.y}, c{q.x, top, q.y}, d{p.x, top, p.y};
        if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(a, b), std::swap(c, d);
        addQuad(m, a, b, c, d, n);
    }
    // Caps: a fan around a centre vertex each.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? top : bottom;
        const glm::vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n, glm::vec4(1.0f), {0.5f, 0.5f}});
        for (int i = 0; i < sides; ++i) {
            const glm::vec2 p = ring[static_cast<std::size_t>(i)];
            const glm::vec2 uv = radius > 0 ? glm::vec2(0.5f + 0.5f * p.x / radius, 0.5f - 0.5f * p.y / radius)
                                            : glm::vec2(0.5f);
            m.vertices.push_back({{p.x, y, p.y}, n, glm::vec4(1.0f), uv});
        }
        for (int i = 0; i < sides; ++i) {
            std::uint32_t a = centre, b = centre + 1 + static_cast<std::uint32_t>(i),
                          c = centre + 1 + static_cast<std::uint32_t>((i + 1) % sides);
            const glm::vec3 e1 = m.vertices[b].position - m.vertices[a].position;
            const glm::vec3 e2 = m.vertices[c].position - m.vertices[a].position;
            if (glm::dot(glm::cross(e1, e2), n) < 0) std::swap(b, c);
            m.indices.insert(m.indices.end(), {a, b, c});
        }
    }
    return m;
}

} // namespace

Mesh makeBox(const glm::vec3& size) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    Mesh m;
    m.vertices.reserve(24);
    m.indices.reserve(36);
    // Each face: corners counter-clockwise seen from outside (cross(b - a, c - a) = normal).
    addQuad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    addQuad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    addQuad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    addQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    addQuad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    addQuad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    return m;
}

Mesh makeCylinder(float radius, float height, int segments) {
    return makePrism(radius, height, std::max(segments, 3));
}

Mesh makeHexPrism(float radius, float height) { return makePrism(radius, height, 6); }

Mesh makeQuad(const glm::vec2& size) {
    const glm::vec2 h = glm::abs(size) * 0.5f;
    Mesh m;
    const glm::vec3 n{0, 1, 0};
    // (-x,+z) top-left of the image, going clockwise seen from above = counter-clockwise about +y.
    m.vertices = {{{-h.x, 0, h.y}, n, glm::vec4(1.0f), {0, 0}},
                  {{h.x, 0, h.y}, n, glm::vec4(1.0f), {1, 0}},
                  {{h.x, 0, -h.y}, n, glm::vec4(1.0f), {1, 1}},
                  {{-h.x, 0, -h.y}, n, glm::vec4(1.0f), {0, 1}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

Mesh merge(const std::vector<MeshPart>& parts) {
    Mesh out;
    std::size_t vertices = 0, indices = 0;
    for (const MeshPart& p : parts) {
        vertices += p.mesh.vertices.size();
        indices += p.mesh.indices.size();
    }
    out.vertices.reserve(vertices);
    out.indices.reserve(indices);
    for (const MeshPart& p : parts) {
        if (!p.mesh.valid()) continue; // a broken part would index into its neighbours' vertices
        const glm::mat3 linear(p.transform);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0;
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const Vertex& v : p.mesh.vertices) {
            Vertex t = v;
            t.position = glm::vec3(p.transform * glm::vec4(v.position, 1.0f));
            const glm::vec3 n = normalMatrix * v.normal;
            const float len = glm::length(n);
            t.normal = len > 0 ? n / len : v.normal;
            t.colour = v.colour * p.colour;
            out.vertices.push_back(t);
        }
        for (std::size_t i = 0; i + 2 < p.mesh.indices.size(); i += 3) {
            const std::uint32_t a = base + p.mesh.indices[i];
            const std::uint32_t b = base + p.mesh.indices[i + 1];
            const std::uint32_t c = base + p.mesh.indices[i + 2];
            // Reversed as (b, a, c): the last vertex, which carries the face's normal, stays last.
            if (mirrored) out.indices.insert(out.indices.end(), {b, a, c});
            else out.indices.insert(out.indices.end(), {a, b, c});
        }
    }
    return out;
}

namespace {

// Corners that may share a vertex: the same position, colour and uv, bit for bit.
struct CornerKey {
    float v[9];
    bool operator==(const CornerKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

struct CornerHash {
    std::size_t operator()(const CornerKey& k) const {
        std::uint32_t bits[9];
        std::memcpy(bits, k.v, sizeof bits);
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

CornerKey keyOf(const Vertex& v) {
    return {{v.position.x, v.position.y, v.position.z, v.colour.r, v.colour.g, v.colour.b, v.colour.a, v.uv.x, v.uv.y}};
}

bool sameNormal(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b) > 0.99999f; }

} // namespace

Mesh shareVertices(const Mesh& in) {
    Mesh out;
    if (!in.valid()) return in;
    out.indices.reserve(in.indices.size());
    out.vertices.reserve(in.vertices.size() / 2 + 8);
    // Vertices made so far at each corner key; a vertex is "claimed" once a triangle reads its
    // normal, and from then on serves as the last vertex only of triangles with that normal.
    // The vertices at a key are a chain in the order they were made: the first and last are in
    // the map, each one's successor in `next` (one small map entry a key, not a list each).
    struct Chain {
        std::uint32_t first, last;
    };
    constexpr std::uint32_t kEnd = UINT32_MAX;
    std::unordered_map<CornerKey, Chain, CornerHash> at;
    at.reserve(in.vertices.size() / 2 + 8);
    std::vector<std::uint32_t> next;
    next.reserve(out.vertices.capacity());
    std::vector<bool> claimed;
    const auto add = [&](const Vertex& v, bool claim) {
        const auto i = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back(v);
        claimed.push_back(claim);
        next.push_back(kEnd);
        const auto [chain, made] = at.try_emplace(keyOf(v), Chain{i, i});
        if (!made) {
            next[chain->second.last] = i;
            chain->second.last = i;
        }
        return i;
    };
    for (std::size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const Vertex* c[3] = {&in.vertices[in.indices[t]], &in.vertices[in.indices[t + 1]],
                              &in.vertices[in.indices[t + 2]]};
        const glm::vec3 normal = c[2]->normal;
        // Which corner goes last, and the vertex it uses: one already carrying this normal
        // beats a vertex no triangle has claimed yet.
        int last = -1, bestScore = 0;
        std::uint32_t lastVertex = 0;
        for (int k = 0; k < 3 && bestScore < 2; ++k) {
            const auto found = at.find(keyOf(*c[k]));
            if (found == at.end()) continue;
            for (std::uint32_t i = found->second.first; i != kEnd; i = next[i]) {
                const int score = claimed[i] ? (sameNormal(out.vertices[i].normal, normal) ? 2 : 0) : 1;
                if (score > bestScore) {
                    bestScore = score;
                    last = k;
                    lastVertex = i;
                    if (score == 2) break;
                }
            }
        }
        if (last < 0) {
            // A corner with no vertex yet needs one anyway: carrying the normal there costs
            // nothing. Only when every corner's vertices carry other normals is one added.
            last = 2;
            for (int k = 2; k >= 0; --k)
                if (at.find(keyOf(*c[k])) == at.end()) {
                    last = k;
                    break;
                }
            Vertex v = *c[last];
            v.normal = normal;
            lastVertex = add(v, true);
        } else if (!claimed[lastVertex]) {
            claimed[lastVertex] = true;
            out.vertices[lastVertex].normal = normal;
        }
        // The other two corners, in winding order before it: any vertex at their key will do.
        std::uint32_t tri[3];
        tri[2] = lastVertex;
        for (int j = 0; j < 2; ++j) {
            const Vertex& v = *c[(last + 1 + j) % 3];
            const auto found = at.find(keyOf(v));
            tri[j] = found != at.end() ? found->second.first : add(v, false);
        }
        out.indices.insert(out.indices.end(), {tri[0], tri[1], tri[2]});
    }
    return out;
}

namespace {

// Appends triangle t of `in` to `out`, each vertex copied once: remap (one entry per vertex of
// `in`, UINT32_MAX where not copied yet) gives its index in `out`.
void copyTriangle(const Mesh& in, std::size_t t, Mesh& out, std::vector<std::uint32_t>& remap) {
    for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t v = in.indices[t + k];
        if (remap[v] == UINT32_MAX) {
            remap[v] = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.push_back(in.vertices[v]);
        }
        out.indices.push_back(remap[v]);
    }
}

} // namespace

Mesh keptTriangles(const Mesh& in, const std::function<bool(std::size_t)>& keep) {
    if (!in.valid()) return in;
    Mesh out;
    out.indices.reserve(in.indices.size());
    std::vector<std::uint32_t> remap(in.vertices.size(), UINT32_MAX);
    for (std::size_t t = 0; t + 2 < in.indices.size(); t += 3)
        if (keep(t)) copyTriangle(in, t, out, remap);
    return out;
}

Mesh seenFromAbove(const Mesh& in, float downY, float minArea, float minWidth) {
    return keptTriangles(in, [&](std::size_t t) {
        const glm::vec3 a = in.vertices[in.indices[t]].position, b = in.vertices[in.indices[t + 1]].position,
                        c = in.vertices[in.indices[t + 2]].position;
        const float area = 0.5f * glm::length(glm::cross(b - a, c - a));
        if (area < minArea) return false;
        const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        if (minWidth > 0 && 2 * area < minWidth * longest) return false;
        return in.vertices[in.indices[t + 2]].normal.y >= downY;
    });
}

std::vector<Mesh> splitOverGround(const Mesh& in, int n) {
    if (!in.valid() || in.empty()) return {};
    n = std::max(n, 1);
    const Bounds all = in.bounds();
    const glm::vec2 lo(all.min.x, all.min.z), span = glm::max(glm::vec2(all.size().x, all.size().z), glm::vec2(1e-6f));
    const std::size_t triangles = in.indices.size() / 3;
    std::vector<std::uint32_t> cellOf(triangles);
    std::vector<std::size_t> cellTriangles(static_cast<std::size_t>(n * n), 0);
    for (std::size_t t = 0; t < triangles; ++t) {
        glm::vec3 mid(0.0f);
        for (std::size_t k = 0; k < 3; ++k) mid += in.vertices[in.indices[3 * t + k]].position / 3.0f;
        const glm::ivec2 c = glm::clamp(glm::ivec2((glm::vec2(mid.x, mid.z) - lo) / span * static_cast<float>(n)),
                                        glm::ivec2(0), glm::ivec2(n - 1));
        cellOf[t] = static_cast<std::uint32_t>(c.y * n + c.x);
        ++cellTriangles[cellOf[t]];
    }
    // One cell at a time, with one vertex map: a big mesh is not copied n x n times over.
    std::vector<Mesh> out;
    std::vector<std::uint32_t> remap(in.vertices.size());
    for (std::size_t cell = 0; cell < cellTriangles.size(); ++cell) {
        if (cellTriangles[cell] == 0) continue;
        std::fill(remap.begin(), remap.end(), UINT32_MAX);
        Mesh m;
        m.indices.reserve(3 * cellTriangles[cell]);
        for (std::size_t t = 0; t < triangles; ++t)
            if (cellOf[t] == cell) copyTriangle(in, 3 * t, m, remap);
        m.vertices.shrink_to_fit();
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace engine
