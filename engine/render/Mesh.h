#pragma once
// CPU-side triangle meshes. Faces are flat shaded: a triangle's normal is the normal of its last
// vertex, read without interpolation, so faces may share vertices (see shareVertices). Triangles
// wind counter-clockwise about their outward normal, that is cross(b - a, c - a) points out of
// the solid.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};          // multiplied by the renderer's colour
    glm::vec2 uv{0.0f};              // texture coordinates, origin at the image's top-left
};

// An axis-aligned box; empty (min > max) until a point is added.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    bool empty() const { return min.x > max.x; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 centre() const { return empty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
    void add(const glm::vec3& p);
};

// Vertices and triangle indices. Change them freely, then call markChanged() so that the GPU
// copy (found by id) is refreshed.
class Mesh {
public:
    // An empty mesh.
    Mesh();
    // Takes the data as given; check valid() when it comes from outside.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // A copy is a different mesh: it gets its own id.
    Mesh(const Mesh& other);
    // Takes the other's data; keeps this id and counts as a change.
    Mesh& operator=(const Mesh& other);
    // The moved-to mesh keeps the id; the emptied source gets a new one.
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Unique among the meshes of this process.
    std::uint64_t id() const { return m_id; }
    // Bumped by markChanged().
    std::uint64_t version() const { return m_version; }
    void markChanged() { ++m_version; }

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // Whole triangles only and every index names a vertex.
    bool valid() const;
    Bounds bounds() const;
    // The same, kept until the next markChanged(): for renderers, which ask every frame.
    const Bounds& drawBounds() const;

private:
    std::uint64_t m_id;
    std::uint64_t m_version = 0;
    mutable Bounds m_drawBounds;
    mutable std::uint64_t m_drawBoundsVersion = ~std::uint64_t{0};
};

} // namespace engine
