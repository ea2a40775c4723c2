/*
 * Uploads all instances of a frame into one buffer, sets the shared uniforms once, then makes one
 * instanced draw per batch in queue order, with the caches supplying each batch's vertex array and
 * texture. Blending is switched on at the first transparent batch and stays on until the end, so
 * the queue must hold its opaque batches first. The counters describe the latest draw only. After
 * a context loss, abandon() has to run before destruction, so that no stale buffer name is deleted
 * in the new context.
 */
#include "engine/render/gl/GlScenePass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/RenderQueue.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

namespace {

// 16 floats of model, 9 of normal columns and 4 of colour make 116 bytes, which is also the
// stride. Padding inside the struct would break the upload layout.
static_assert(sizeof(InstanceData) == 29 * sizeof(float), "instance data must be tightly packed floats");

// Points the per-instance attributes of the bound vertex array at one batch's instances.
void pointInstances(std::size_t firstInstance) {
    // The instanced draw used here takes no base instance, so a batch's start goes into the
    // attribute pointers instead: firstInstance 10 begins at byte 1160.
    const std::size_t base = firstInstance * sizeof(InstanceData);
    const auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr GLsizei stride = sizeof(InstanceData);
    // A mat4 attribute occupies four consecutive locations, one column each, 16 bytes apart.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(shaders::InstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(shaders::InstanceNormal + 0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal0)));
    glVertexAttribPointer(shaders::InstanceNormal + 1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal1)));
    glVertexAttribPointer(shaders::InstanceNormal + 2, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal2)));
    glVertexAttribPointer(shaders::InstanceColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, colour)));
}

} // namespace

GlScenePass::GlScenePass(Log& log) : m_program("scene", shaders::SceneVertex, shaders::SceneFragment, log) {
    glGenBuffers(1, &m_instanceBuffer);
    const GLuint p = m_program.id();
    // A uniform the linker removed yields -1, and setting location -1 is silently ignored.
    m_uViewProjection = glGetUniformLocation(p, "uViewProjection");
    m_uUvRect = glGetUniformLocation(p, "uUvRect");
    m_uTexture = glGetUniformLocation(p, "uTexture");
    m_uLightDirection = glGetUniformLocation(p, "uLightDirection");
    m_uLightColour = glGetUniformLocation(p, "uLightColour");
    m_uAmbient = glGetUniformLocation(p, "uAmbient");
    m_uEye = glGetUniformLocation(p, "uEye");
    m_uFogColour = glGetUniformLocation(p, "uFogColour");
    m_uFogRange = glGetUniformLocation(p, "uFogRange");
    m_uOpaque = glGetUniformLocation(p, "uOpaque");
}

GlScenePass::~GlScenePass() {
    if (m_instanceBuffer) glDeleteBuffers(1, &m_instanceBuffer);
}

// Drops the buffer name without deleting it, since the same number may already belong to another
// object in the new context.
void GlScenePass::abandon() {
    m_program.abandon();
    m_instanceBuffer = 0;
    m_instanceCapacity = 0;
}

void GlScenePass::draw(const RenderQueue& queue, const SceneView& view, const SceneLight& light, GlMeshCache& meshes,
                       GlTextureCache& textures) {
    // Reset before the early return, so that a skipped draw reports zeros and not the previous
    // frame's counts.
    m_drawCalls = 0;
    m_instances = 0;
    m_triangles = 0;
    if (!valid() || queue.batches().empty()) return;

    // Every instance of the frame in one upload; batches then differ only by offset.
    const auto& instances = queue.instances();
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // Reallocates only when the frame outgrows the buffer, with half as much again to spare: 100
    // instances need 11600 bytes and get 17400, enough for 150.
    if (bytes > m_instanceCapacity) {
        m_instanceCapacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    // The sampler reads unit 0, so that unit must be active when the batches bind their textures.
    glUniform1i(m_uTexture, 0);
    glUniform3fv(m_uLightDirection, 1, glm::value_ptr(light.direction));
    glUniform3fv(m_uLightColour, 1, glm::value_ptr(light.colour));
    glUniform3fv(m_uAmbient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(m_uEye, 1, glm::value_ptr(view.eye));
    glUniform3fv(m_uFogColour, 1, glm::value_ptr(view.fogColour));
    glUniform2f(m_uFogRange, view.fogStart, view.fogEnd);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUniform1f(m_uOpaque, 1.0f);

    bool blending = false;
    for (const DrawBatch& b : queue.batches()) {
        const GlMesh* mesh = meshes.get(b.mesh);
        // A batch without a mesh is skipped before it changes any state or counter.
        if (!mesh) continue;
        if (b.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            // Alpha accumulates as coverage, so a picture rendered onto a clear background keeps
            // a correct alpha channel.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glUniform1f(m_uOpaque, 0.0f);
        }
        // Our triangles wind counter-clockwise about their outward normal in the left-handed
        // world; the view's z flip turns that clockwise on screen, and a mirrored model turns it back.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        // A null or unusable image comes back as the white texture, which leaves the batch in its
        // plain colours.
        glBindTexture(GL_TEXTURE_2D, textures.get(b.texture.get()));
        glUniform4f(m_uUvRect, b.uvMin.x, b.uvMin.y, b.uvMax.x, b.uvMax.y);
        glBindVertexArray(mesh->vertexArray);
        // The attribute pointers capture the buffer bound at the time of the call, and binding a
        // vertex array does not restore that binding.
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        pointInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++m_drawCalls;
        m_instances += b.instanceCount;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        m_triangles += static_cast<std::size_t>(mesh->indexCount / 3) * b.instanceCount;
    }
    glBindVertexArray(0);
    // Depth writes must be back on before the next depth clear, because glClear obeys the depth
    // mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

} // namespace engine
