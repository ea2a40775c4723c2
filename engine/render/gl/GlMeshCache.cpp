/*
 * Uploads a mesh the first time it is asked for and hands back the same GPU copy until the mesh
 * changes. get() looks the mesh up by id, refuses one whose indices are not valid, and otherwise
 * fills the entry's buffers, creating them only if the entry is new. endFrame() then drops entries
 * whose mesh has been destroyed, which the cache notices because it holds only weak pointers. A
 * pointer from get() therefore has to be used before endFrame() or abandon().
 */
#include "engine/render/gl/GlMeshCache.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

namespace {

// The pointer argument is really a byte offset into the buffer bound to GL_ARRAY_BUFFER at the
// time of the call, so that buffer must be bound first.
void vertexAttribute(GLuint location, GLint components, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : m_entries) release(e.gl);
}

void GlMeshCache::release(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vertexArray);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

const GlMesh* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->empty()) return nullptr;
    auto found = m_entries.find(mesh->id());
    // A matching id and version are not enough: the weak pointer must also lead to this very
    // object, or the data is uploaded again.
    if (found != m_entries.end() && found->second.version == mesh->version() &&
        found->second.mesh.lock() == mesh)
        return &found->second.gl;

    if (!mesh->valid()) {
        // Drawing it would read past the vertex buffer; skip it until it is fixed.
        auto [it, fresh] = m_reportedBroken.try_emplace(mesh->id(), mesh->version());
        // try_emplace has just stored the current version for a new id, so the comparison alone
        // would miss the first report; `fresh` catches it.
        if (fresh || it->second != mesh->version()) {
            it->second = mesh->version();
            m_log.warning("Renderer: mesh " + std::to_string(mesh->id()) + " has " +
                          std::to_string(mesh->indices.size()) + " indices for " +
                          std::to_string(mesh->vertices.size()) + " vertices (not whole triangles or out of range); not drawn");
        }
        return nullptr;
    }

    Entry& e = m_entries[mesh->id()];
    if (!e.gl.vertexArray) {
        glGenVertexArrays(1, &e.gl.vertexArray);
        glGenBuffers(1, &e.gl.vertexBuffer);
        glGenBuffers(1, &e.gl.indexBuffer);
        glBindVertexArray(e.gl.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, e.gl.vertexBuffer);
        vertexAttribute(shaders::Position, 3, offsetof(Vertex, position));
        vertexAttribute(shaders::Normal, 3, offsetof(Vertex, normal));
        vertexAttribute(shaders::Colour, 4, offsetof(Vertex, colour));
        vertexAttribute(shaders::Uv, 2, offsetof(Vertex, uv));
        // These locations are consecutive and advance once per instance. Their pointers are not
        // set here.
        for (GLuint i = shaders::InstanceModel; i <= shaders::InstanceColour; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        // The index buffer binding is part of the vertex array's state, so it is made while that
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.indexBuffer);
    } else {
        glBindVertexArray(e.gl.vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.indexBuffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Unbound only after the index upload, which reaches its buffer through this vertex array.
    glBindVertexArray(0);
    e.gl.indexCount = static_cast<GLsizei>(mesh->indices.size());
    e.mesh = mesh;
    e.version = mesh->version();
    // Forgetting the report lets the mesh be logged again should it break later.
    m_reportedBroken.erase(mesh->id());
    return &e.gl;
}

void GlMeshCache::endFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            release(it->second.gl);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
