/*
 * Uploads the frame's instances into one buffer and draws the queue's batches from it, one
 * instanced call each. draw() first sets the frame's uniforms on all four programs, then walks the
 * batches in queue order and chooses program, texture and winding for each. The first transparent
 * batch switches blending on for the rest of the walk, so the queue must put opaque batches first.
 * Meshes and textures come from the caches passed in, and the vertex arrays of the meshes are
 * repointed at the shared buffer for every draw.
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

// 16 floats of model matrix, 9 of normal columns and 4 of colour make 29, or 116 bytes an
// instance.
static_assert(sizeof(InstanceData) == 29 * sizeof(float), "instance data must be tightly packed floats");

// Points the per-instance attributes of the bound vertex array at one batch's instances.
void pointInstances(std::size_t firstInstance) {
    // GL 3.3 and GLES 3.0 have no draw call that takes a first instance, so the start goes into
    // the pointers: a batch that begins at instance 10 reads from byte 1160.
    const std::size_t base = firstInstance * sizeof(InstanceData);
    // These are byte offsets into the buffer bound to GL_ARRAY_BUFFER, not addresses, so the
    // instance buffer must be bound before the call.
    const auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr GLsizei stride = sizeof(InstanceData);
    // A mat4 attribute takes four locations, one for each column, 16 bytes apart.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(shaders::InstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(shaders::InstanceNormal + 0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal0)));
    glVertexAttribPointer(shaders::InstanceNormal + 1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal1)));
    glVertexAttribPointer(shaders::InstanceNormal + 2, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal2)));
    glVertexAttribPointer(shaders::InstanceColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, colour)));
}

} // namespace

// A uniform the linked program does not use gets location -1, which glUniform calls silently
// ignore. That lets setFrame() treat the four variants alike, though the plain one has no uTexture
// or uEye.
GlScenePass::Program::Program(const char* name, const char* fragment, Log& log)
    : program(name, shaders::SceneVertex, fragment, log) {
    const GLuint p = program.id();
    uViewProjection = glGetUniformLocation(p, "uViewProjection");
    uUvRect = glGetUniformLocation(p, "uUvRect");
    uTexture = glGetUniformLocation(p, "uTexture");
    uLightDirection = glGetUniformLocation(p, "uLightDirection");
    uLightColour = glGetUniformLocation(p, "uLightColour");
    uAmbient = glGetUniformLocation(p, "uAmbient");
    uEye = glGetUniformLocation(p, "uEye");
    uFogColour = glGetUniformLocation(p, "uFogColour");
    uFogRange = glGetUniformLocation(p, "uFogRange");
    uOpaque = glGetUniformLocation(p, "uOpaque");
}

void GlScenePass::Program::setFrame(const SceneView& view, const SceneLight& light) const {
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    // Unit 0 is the one draw() makes active before it binds textures.
    glUniform1i(uTexture, 0);
    glUniform3fv(uLightDirection, 1, glm::value_ptr(light.direction));
    glUniform3fv(uLightColour, 1, glm::value_ptr(light.colour));
    glUniform3fv(uAmbient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(uEye, 1, glm::value_ptr(view.eye));
    glUniform3fv(uFogColour, 1, glm::value_ptr(view.fogColour));
    glUniform2f(uFogRange, view.fogStart, view.fogEnd);
    // Back to opaque every frame, because the blended part of draw() leaves 0 in the programs.
    glUniform1f(uOpaque, 1.0f);
}

// The order must match programIndex(): textured adds 1 and fog adds 2, so textured with fog is
// entry 3.
GlScenePass::GlScenePass(Log& log)
    : m_programs{{"scene", shaders::SceneFragment, log},
                 {"scene, textured", shaders::SceneFragmentTextured, log},
                 {"scene, fog", shaders::SceneFragmentFog, log},
                 {"scene, textured, fog", shaders::SceneFragmentTexturedFog, log}} {
    glGenBuffers(1, &m_instanceBuffer);
}

// One failed variant rules out the whole pass, since a batch may ask for any of the four.
bool GlScenePass::valid() const {
    for (const Program& p : m_programs)
        if (!p.program.valid()) return false;
    return true;
}

GlScenePass::~GlScenePass() {
    if (m_instanceBuffer) glDeleteBuffers(1, &m_instanceBuffer);
}

// With the name at 0 the destructor deletes nothing in the new context. The buffer is made only in
// the constructor, so drawing again takes a new GlScenePass.
void GlScenePass::abandon() {
    for (Program& p : m_programs) p.program.abandon();
    m_instanceBuffer = 0;
    m_instanceCapacity = 0;
}

void GlScenePass::draw(const RenderQueue& queue, const SceneView& view, const SceneLight& light, GlMeshCache& meshes,
                       GlTextureCache& textures) {
    // Cleared before the early return, so an empty frame reports zeros and not the previous
    // frame's counts.
    m_drawCalls = 0;
    m_instances = 0;
    m_triangles = 0;
    if (!valid() || queue.batches().empty()) return;

    // Every instance of the frame in one upload; batches then differ only by offset.
    const auto& instances = queue.instances();
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    if (bytes > m_instanceCapacity) {
        // Half as much again in reserve: 1000 instances need 116000 bytes and get 174000, so
        // growth up to 1500 needs no new storage.
        m_instanceCapacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    // Uniform values belong to a program, so each variant needs its own copy before the batches
    // start switching between them.
    for (const Program& p : m_programs) {
        glUseProgram(p.program.id());
        p.setFrame(view, light);
    }
    const Program* current = &m_programs[programIndex(false, false)];
    glUseProgram(current->program.id());
    // The same test as in the fog shader; equal start and end, as in a default SceneView, mean no
    // fog.
    const bool fogOn = view.fogEnd > view.fogStart;
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    bool blending = false;
    for (const DrawBatch& b : queue.batches()) {
        // A batch whose mesh the cache cannot supply is left out of the picture and of the counts.
        const GlMesh* mesh = meshes.get(b.mesh);
        if (!mesh) continue;
        if (b.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            // Alpha accumulates as coverage, so a picture rendered onto a clear background keeps
            // a correct alpha channel.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still hidden by opaque ones in front, but do not hide each
            // other; how they overlap depends on the queue's order.
            glDepthMask(GL_FALSE);
            // Later batches may use any variant, so all four change. The current program must then
            // be put back, because the loop calls glUseProgram only on a change.
            for (const Program& p : m_programs) {
                glUseProgram(p.program.id());
                glUniform1f(p.uOpaque, 0.0f);
            }
            glUseProgram(current->program.id());
        }
        const Program* wanted = &m_programs[programIndex(b.texture != nullptr, fogOn && !b.fogFree)];
        if (wanted != current) {
            current = wanted;
            glUseProgram(current->program.id());
        }
        // Our triangles wind counter-clockwise about their outward normal in the left-handed
        // world; the view's z flip turns that clockwise on screen, and a mirrored model turns it back.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        if (b.texture) {
            glBindTexture(GL_TEXTURE_2D, textures.get(b.texture.get()));
            // Goes to the program in use, so it has to follow the switch above. Untextured
            // variants do not read the uv and can keep an old rectangle.
            glUniform4f(current->uUvRect, b.uvMin.x, b.uvMin.y, b.uvMax.x, b.uvMax.y);
        }
        glBindVertexArray(mesh->vertexArray);
        // Each attribute pointer captures the buffer bound at that moment, and binding a vertex
        // array does not bring this binding back.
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
    // glClear obeys the depth mask, so with writes left off the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

} // namespace engine
