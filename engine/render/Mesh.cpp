/*
 * Gives each mesh an id and a version, which together tell a renderer whether its GPU copy is
 * current. New and copied meshes take a fresh id, while assignment keeps the target's id and bumps
 * its version. The cached draw bounds depend on the same version, so edits to the public vectors
 * go unnoticed until markChanged().
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <glm/common.hpp>

namespace engine {

namespace {

// Relaxed order is enough: ids need only be unique across threads, not ordered with other memory.
std::uint64_t nextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void Bounds::add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Mesh::Mesh() : m_id(nextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> v, std::vector<std::uint32_t> i)
    : vertices(std::move(v)), indices(std::move(i)), m_id(nextMeshId()) {}

Mesh::Mesh(const Mesh& other) : vertices(other.vertices), indices(other.indices), m_id(nextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        vertices = other.vertices;
        indices = other.indices;
        markChanged();
    }
    return *this;
}

// Moving keeps the id: the moved-to mesh is the same mesh, and the emptied source gets a new
// one so the two never share a GPU copy.
Mesh::Mesh(Mesh&& other) noexcept
    : vertices(std::move(other.vertices)), indices(std::move(other.indices)), m_id(other.m_id),
      m_version(other.m_version) {
    other.vertices.clear();
    other.indices.clear();
    other.m_id = nextMeshId();
    other.m_version = 0;
}

// Ids stay put here, unlike in move construction: both meshes keep their own and both versions
// rise, since both contents changed.
Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        vertices = std::move(other.vertices);
        indices = std::move(other.indices);
        other.vertices.clear();
        other.indices.clear();
        other.markChanged();
        markChanged();
    }
    return *this;
}

bool Mesh::valid() const {
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) return false;
    return true;
}

Bounds Mesh::bounds() const {
    Bounds b;
    for (const Vertex& v : vertices) b.add(v.position);
    return b;
}

const Bounds& Mesh::drawBounds() const {
    // The cached version starts at the largest value, so the first call computes the box.
    if (m_drawBoundsVersion != m_version) {
        m_drawBounds = bounds();
        m_drawBoundsVersion = m_version;
    }
    return m_drawBounds;
}

} // namespace engine
