/*
 * Makes simple solids as flat-shaded triangles, then collects placed and coloured copies of them
 * in a PartList and bakes those into one mesh. The shape makers lean on addTriangle and addQuad,
 * which pick the winding from an outward direction. Unit shapes are built once and shared, with
 * their size put in the transform; shapes whose proportions differ per call are owned by the list.
 * Baking leaves the list unchanged. Solids can also be recorded by mesh id in a table behind a
 * mutex, where keptSolids looks them up.
 */
#include "game/content/ModelKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/VisibleMerge.h"

namespace game::content {

using engine::Mesh;
using engine::Vertex;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {

constexpr float kTau = 6.28318530717958647692f;

// Appends a flat triangle. `outward` is any direction out of the solid at this face: the winding
// is chosen from it, so callers never have to get the corner order right by hand.
void addTriangle(Mesh& m, vec3 a, vec3 b, vec3 c, const vec3& outward) {
    vec3 n = glm::cross(b - a, c - a);
    // The order a, b, c must turn so that its cross product points along `outward`; swapping two
    // corners reverses it, and the normal is negated to match.
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const float len = glm::length(n);
    if (len <= 0) return; // degenerate: nothing to see
    n /= len;
    // Each triangle gets three vertices of its own, since a flat normal can't be shared with a
    // neighbour at another angle. The indices count on from the vertices already in the mesh.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const vec3& p : {a, b, c}) m.vertices.push_back({p, n, vec4(1.0f), vec2(0.0f)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A flat quad a-b-c-d (corners in order around it, either way round).
void addQuad(Mesh& m, const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec3& outward) {
    vec3 n = glm::cross(b - a, c - a);
    // When a and b coincide the first triangle has no area, so the normal comes from a, c, d
    // instead. An upside-down cone from makeFrustum (bottom radius 0) needs this: both its lower
    // corners are the same point.
    if (glm::length(n) <= 0) n = glm::cross(c - a, d - a);
    const bool flip = glm::dot(n, outward) < 0;
    const float len = glm::length(n);
    // A face with no area is left out, such as the top of a tapered box whose top has zero width.
    if (len <= 0) return;
    n = (flip ? -n : n) / len;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Reversing the order while keeping a first turns the winding round. One normal serves all
    // four corners, so they have to lie in one plane.
    const std::array<vec3, 4> ps = flip ? std::array<vec3, 4>{a, d, c, b} : std::array<vec3, 4>{a, b, c, d};
    const std::array<vec2, 4> uvs{vec2(0, 1), vec2(1, 1), vec2(1, 0), vec2(0, 0)};
    for (int i = 0; i < 4; ++i) m.vertices.push_back({ps[static_cast<std::size_t>(i)], n, vec4(1.0f), uvs[static_cast<std::size_t>(i)]});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A prism's flat caps as fans from one corner of their ring instead of from a centre vertex:
// the same polygons, two triangles and one vertex fewer a cap.
Mesh withCornerFanCaps(const Mesh& prism) {
    // Side triangles are copied as they are; cap triangles only give up their corners, which the
    // second loop joins again. An 8-sided cap goes from 8 triangles to 6.
    Mesh m;
    std::vector<std::uint32_t> ring[2];  // per cap (+y, -y): corner vertices, centre left out
    // Old vertex index to new one; UINT32_MAX means not copied yet, so each vertex is copied, and
    // put in its ring, once.
    std::vector<std::uint32_t> remap(prism.vertices.size(), UINT32_MAX);
    for (std::size_t t = 0; t + 2 < prism.indices.size(); t += 3) {
        const std::uint32_t* tri = &prism.indices[t];
        const float ny = prism.vertices[tri[0]].normal.y;
        const bool cap = std::fabs(ny) > 0.999f;
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = prism.vertices[tri[k]];
            // The centre is recognised by x and z both being near 0, so the prism has to stand on
            // the y axis.
            if (cap && std::fabs(v.position.x) + std::fabs(v.position.z) < 1e-6f) continue; // the centre
            if (remap[tri[k]] == UINT32_MAX) {
                remap[tri[k]] = static_cast<std::uint32_t>(m.vertices.size());
                m.vertices.push_back(v);
                if (cap) ring[ny > 0 ? 0 : 1].push_back(remap[tri[k]]);
            }
            if (!cap) m.indices.push_back(remap[tri[k]]);
        }
    }
    for (int c = 0; c < 2; ++c) {
        auto& r = ring[c];
        // The corners were gathered in triangle order; a fan needs them in order around the axis.
        std::sort(r.begin(), r.end(), [&](std::uint32_t a, std::uint32_t b) {
            const vec3 &p = m.vertices[a].position, &q = m.vertices[b].position;
            return std::atan2(p.z, p.x) < std::atan2(q.z, q.x);
        });
        const float ny = c == 0 ? 1.0f : -1.0f;
        for (std::size_t i = 1; i + 1 < r.size(); ++i) {
            std::uint32_t a = r[0], b = r[i], d = r[i + 1];
            const vec3 n = glm::cross(m.vertices[b].position - m.vertices[a].position, m.vertices[d].position - m.vertices[a].position);
            // Growing angle runs from x towards z, and x cross z is -y. So the top cap's pairs get
            // swapped here and the bottom cap's stay as sorted.
            if (n.y * ny < 0) std::swap(b, d);
            m.indices.insert(m.indices.end(), {a, b, d});
        }
    }
    return m;
}

// Shapes of size 1 shared by every parts list; a std::map keeps each one where it was made.
const Mesh& unitBox() {
    static const Mesh m = engine::makeBox(vec3(1.0f));
    return m;
}

const Mesh& unitCylinder(int segments) {
    static std::map<int, Mesh> cache;
    auto it = cache.find(segments);
    // The caps are rebuilt once per segment count, and later calls with that count get the same
    // mesh.
    if (it == cache.end()) it = cache.emplace(segments, withCornerFanCaps(engine::makeCylinder(1.0f, 1.0f, segments))).first;
    return it->second;
}

const Mesh& unitBall() {
    static const Mesh m = makeBall(1.0f);
    return m;
}

const Mesh& unitHex() {
    static const Mesh m = withCornerFanCaps(engine::makeHexPrism(1.0f, 1.0f));
    return m;
}

// The solids kept by bakeKeepingSolids, by mesh id.
std::mutex keptMutex;
// Hold keptMutex for as long as the returned map is being read or changed.
std::unordered_map<std::uint64_t, engine::SolidSet>& keptByMesh() {
    static std::unordered_map<std::uint64_t, engine::SolidSet> kept;
    return kept;
}

// Turns a shape made along y onto the wanted axis.
glm::mat4 axisTurn(Axis axis) {
    switch (axis) {
    case Axis::X: return glm::rotate(glm::mat4(1.0f), -kTau / 4, vec3(0, 0, 1)); // y onto +x
    case Axis::Z: return glm::rotate(glm::mat4(1.0f), kTau / 4, vec3(1, 0, 0));  // y onto +z
    case Axis::Y: break;
    }
    return glm::mat4(1.0f);
}

} // namespace

Mesh makeTaperedBox(vec2 bottom, vec2 top, float height, float topShiftZ) {
    const vec2 b = glm::abs(bottom) * 0.5f, t = glm::abs(top) * 0.5f;
    const float h = std::fabs(height) * 0.5f;
    // Corners: bottom ring then top ring, each (-x-z, +x-z, +x+z, -x+z).
    const vec3 c[8] = {{-b.x, -h, -b.y}, {b.x, -h, -b.y}, {b.x, -h, b.y}, {-b.x, -h, b.y},
                       {-t.x, h, topShiftZ - t.y}, {t.x, h, topShiftZ - t.y}, {t.x, h, topShiftZ + t.y},
                       {-t.x, h, topShiftZ + t.y}};
    // Halfway between the centres of the bottom and top faces. Measuring from the origin would
    // fail for a strong shift: with 1 by 1 faces, height 1 and shift 2, the back face's middle is
    // at z 0.5, which looks like the front, but from this centre at z 1 it is -0.5.
    const vec3 centre(0, 0, topShiftZ * 0.5f);
    Mesh m;
    auto face = [&](int i, int j, int k, int l) { addQuad(m, c[i], c[j], c[k], c[l], (c[i] + c[j] + c[k] + c[l]) * 0.25f - centre); };
    face(0, 1, 2, 3);  // bottom
    face(4, 5, 6, 7);  // top
    face(0, 1, 5, 4);  // back
    face(3, 2, 6, 7);  // front
    face(0, 3, 7, 4);  // left
    face(1, 2, 6, 5);  // right
    return m;
}

Mesh makeFrustum(float bottomRadius, float topRadius, float height, int segments) {
    // Three is the least that works: with two, d0 and d1 would be opposite and their sum would
    // give no outward direction.
    segments = std::max(segments, 3);
    const float r0 = std::fabs(bottomRadius), r1 = std::fabs(topRadius), h = std::fabs(height) * 0.5f;
    Mesh m;
    const vec3 apex(0, h, 0), bottomCentre(0, -h, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        const vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const vec3 p0 = d0 * r0 - vec3(0, h, 0), p1 = d1 * r0 - vec3(0, h, 0);
        const vec3 out = d0 + d1;
        // A radius of 0 at the top leaves a point, so the side is one triangle and there is no top
        // cap; the bottom cap is dropped likewise.
        if (r1 > 0) {
            const vec3 q0 = d0 * r1 + vec3(0, h, 0), q1 = d1 * r1 + vec3(0, h, 0);
            addQuad(m, p0, p1, q1, q0, out);
            addTriangle(m, apex, q0, q1, vec3(0, 1, 0));
        } else {
            addTriangle(m, p0, p1, apex, out);
        }
        if (r0 > 0) addTriangle(m, bottomCentre, p0, p1, vec3(0, -1, 0));
    }
    return m;
}

Mesh makeBall(float radius) {
    // The golden ratio: the corners of three such rectangles at right angles are those of an
    // icosahedron. Normalising then puts all 12 at the wanted radius.
    const float p = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::array<vec3, 12> v = {vec3(-1, p, 0), vec3(1, p, 0), vec3(-1, -p, 0), vec3(1, -p, 0),
                              vec3(0, -1, p), vec3(0, 1, p), vec3(0, -1, -p), vec3(0, 1, -p),
                              vec3(p, 0, -1), vec3(p, 0, 1), vec3(-p, 0, -1), vec3(-p, 0, 1)};
    for (vec3& c : v) c = glm::normalize(c) * std::fabs(radius);
    static constexpr int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    Mesh m;
    for (const auto& f : faces) {
        const vec3 &a = v[static_cast<std::size_t>(f[0])], &b = v[static_cast<std::size_t>(f[1])],
                   &c = v[static_cast<std::size_t>(f[2])];
        // The ball is centred on the origin, so the sum of a face's corners points outward, and
        // the table's corner order doesn't matter.
        addTriangle(m, a, b, c, a + b + c);
    }
    return m;
}

Mesh makeExtrusion(const std::vector<vec2>& outline, float height) {
    Mesh m;
    if (outline.size() < 3) return m;
    const float h = std::fabs(height) * 0.5f;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const vec2 p = outline[i], q = outline[(i + 1) % n];
        const vec3 a(p.x, -h, p.y), b(q.x, -h, q.y), c(q.x, h, q.y), d(p.x, h, p.y);
        // The edge's midpoint (doubled) serves as the outward direction, and the caps are fans
        // from the middle. Both rely on the origin seeing the whole outline.
        addQuad(m, a, b, c, d, vec3(p.x + q.x, 0, p.y + q.y));
        addTriangle(m, vec3(0, h, 0), d, c, vec3(0, 1, 0));
        addTriangle(m, vec3(0, -h, 0), a, b, vec3(0, -1, 0));
    }
    return m;
}

glm::mat4 placement(const vec3& centre, const vec3& eulerDegrees, const vec3& scale) {
    // Read from right to left: scale first, along the shape's own axes, then turn, then move. A
    // turned part is therefore never skewed by its size.
    return glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(engine::eulerDegrees(eulerDegrees)) *
           glm::scale(glm::mat4(1.0f), scale);
}

PartList& PartList::add(const Mesh& shape, const glm::mat4& transform, const vec4& colour, bool solid) {
    // The frame is multiplied in now, so a later setFrame doesn't move parts already added.
    // m_parts and m_solid must grow together, as baking pairs them by index.
    m_parts.push_back(engine::MeshPart{shape, m_frame * transform, colour});
    m_solid.push_back(solid);
    return *this;
}

PartList& PartList::box(const vec3& size, const vec3& centre, const vec4& colour, const vec3& euler) {
    // The absolute size keeps a negative one from mirroring the box, which would turn its faces
    // inside out.
    return add(unitBox(), placement(centre, euler, glm::abs(size)), colour);
}

PartList& PartList::box(const glm::mat4& transform, const vec4& colour) { return add(unitBox(), transform, colour); }

PartList& PartList::taper(vec2 bottom, vec2 top, float height, const vec3& centre, const vec4& colour,
                          float topShiftZ, const vec3& euler) {
    return solid(makeTaperedBox(bottom, top, height, topShiftZ), placement(centre, euler), colour);
}

PartList& PartList::cylinder(float radius, float length, const vec3& centre, const vec4& colour, Axis axis,
                             int segments, const vec3& euler) {
    // Length is scaled along y before the axis turn. With radius 0.3, length 0.2 and Axis::X, the
    // scale is (0.3, 0.2, 0.3) and the 0.2 ends up along x.
    const glm::mat4 t = placement(centre, euler) * axisTurn(axis) *
                        glm::scale(glm::mat4(1.0f), vec3(std::fabs(radius), std::fabs(length), std::fabs(radius)));
    return add(unitCylinder(std::max(segments, 3)), t, colour);
}

PartList& PartList::frustum(float baseRadius, float topRadius, float length, const vec3& centre, const vec4& colour,
                            Axis axis, int segments, const vec3& euler) {
    // The ratio of the two radii changes the shape itself, so no unit shape can be scaled to it
    // and the list keeps its own.
    return solid(makeFrustum(baseRadius, topRadius, length, segments), placement(centre, euler) * axisTurn(axis),
                 colour);
}

PartList& PartList::ball(const vec3& radii, const vec3& centre, const vec4& colour, const vec3& euler) {
    return add(unitBall(), placement(centre, euler, glm::abs(radii)), colour);
}

PartList& PartList::hex(float radius, float height, const vec3& centre, const vec4& colour, const vec3& euler) {
    return add(unitHex(), placement(centre, euler, vec3(std::fabs(radius), std::fabs(height), std::fabs(radius))),
               colour);
}

PartList& PartList::mesh(Mesh shape, const glm::mat4& transform, const vec4& colour) {
    m_owned.push_back(std::move(shape));
    // Not marked solid, so it hides nothing and is left out of the kept solids. This is the way in
    // for shapes that aren't convex, such as a star from makeExtrusion.
    return add(m_owned.back(), transform, colour, false);
}

PartList& PartList::solid(Mesh shape, const glm::mat4& transform, const vec4& colour) {
    m_owned.push_back(std::move(shape));
    return add(m_owned.back(), transform, colour, true);
}

MeshPtr PartList::bake() const {
    Mesh merged = engine::mergeVisible(m_parts, m_solid);
    // Models are coloured by their vertices and never textured: without the shapes' uvs, the
    // corners of neighbouring faces can share their vertices.
    for (auto& v : merged.vertices) v.uv = vec2(0.0f);
    // Sharing has to come after the uvs are cleared, or corners differing only in uv would stay
    // apart.
    return std::make_shared<Mesh>(engine::shareVertices(merged));
}

MeshPtr PartList::bakeKeepingSolids() const {
    auto mesh = bake();
    engine::SolidSet solids;
    // The stored transforms already include the frame, and bake leaves positions as designed, so
    // solids and mesh line up.
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_solid[i]) solids.add(m_parts[i].mesh, m_parts[i].transform);
    // The set is filled before locking, so the lock covers only the table.
    const std::lock_guard<std::mutex> lock(keptMutex);
    keptByMesh()[mesh->id()] = std::move(solids);
    return mesh;
}

const engine::SolidSet* keptSolids(const engine::Mesh& mesh) {
    const std::lock_guard<std::mutex> lock(keptMutex);
    const auto& kept = keptByMesh();
    const auto it = kept.find(mesh.id());
    // The pointer outlives the lock: an unordered_map doesn't move its elements when it grows, and
    // no entry is erased here.
    return it == kept.end() ? nullptr : &it->second;
}

MeshPtr PartList::bakeCentred(vec3& designCentre) const {
    auto mesh = bake();
    // Taken before any vertex moves. A model from y 0 to 2 gives a centre at y 1 and then runs
    // from -1 to 1; an object placed at `designCentre` puts it back where it was designed.
    designCentre = mesh->bounds().centre();
    for (auto& v : mesh->vertices) v.position -= designCentre;
    mesh->markChanged();
    return mesh;
}

} // namespace game::content
