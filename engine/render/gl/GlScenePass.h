#pragma once
// Draws a render queue: opaque batches instanced, then transparent draws blended without depth
// writes, lit by one directional light. Batches without a texture use a program that reads none.
#include <cstddef>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlMeshCache;
class GlTextureCache;
class Log;
class RenderQueue;

// The camera side of a scene draw.
struct SceneView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 fogColour{0.0f};
    float fogStart = 0, fogEnd = 0;
};

// The light side: with no light in the scene, everything is drawn at its plain colour.
struct SceneLight {
    glm::vec3 direction{0, -1, 0};
    glm::vec3 colour{0.0f};      // colour times intensity
    glm::vec3 ambient{1.0f};
};

class GlScenePass {
public:
    explicit GlScenePass(Log& log);
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool valid() const { return m_plain.program.valid() && m_textured.program.valid(); }
    // Draws into the bound framebuffer (viewport and clear are the caller's).
    void draw(const RenderQueue& queue, const SceneView& view, const SceneLight& light, GlMeshCache& meshes,
              GlTextureCache& textures);
    std::size_t lastDrawCalls() const { return m_drawCalls; }
    std::size_t lastInstances() const { return m_instances; }
    std::size_t lastTriangles() const { return m_triangles; }
    void abandon();

private:
    // One of the two programs and its uniforms.
    struct Program {
        Program(const char* name, const char* fragment, Log& log);
        // The frame's uniforms, with the program in use.
        void setFrame(const SceneView& view, const SceneLight& light) const;
        GlProgram program;
        GLint uViewProjection, uUvRect, uTexture, uLightDirection, uLightColour, uAmbient, uEye, uFogColour,
            uFogRange, uOpaque;
    };

    Program m_plain;
    Program m_textured;
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;   // bytes
    std::size_t m_drawCalls = 0, m_instances = 0, m_triangles = 0;
};

} // namespace engine
