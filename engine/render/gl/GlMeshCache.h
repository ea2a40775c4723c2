#pragma once
// GPU copies of meshes: one vertex array per mesh, made on first use and refreshed when the
// mesh's version changes; freed once the mesh itself is gone.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"
#include "engine/render/Mesh.h"

namespace engine {

class Log;

// A mesh ready to draw. Its vertex array has the instance attributes enabled with divisor 1;
// the caller points them into its instance buffer for each batch.
struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GlMeshCache {
public:
    explicit GlMeshCache(Log& log) : m_log(log) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of a mesh; nullptr for an empty or broken one (a broken one is logged once).
    const GlMesh* get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void endFrame();
    std::size_t size() const { return m_entries.size(); }
    // The context is gone: forget every buffer without deleting it.
    void abandon() { m_entries.clear(); }

private:
    struct Entry {
        GlMesh gl;
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
    };
    static void release(GlMesh& m);

    Log& m_log;
    std::unordered_map<std::uint64_t, Entry> m_entries;  // by mesh id
    std::unordered_map<std::uint64_t, std::uint64_t> m_reportedBroken;  // mesh id -> version
};

} // namespace engine
