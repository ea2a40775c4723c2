#pragma once
// Draws a render queue: opaque batches instanced, then transparent draws blended without depth
// writes, lit by one directional light. Batches without a texture use a program that reads none,
// and batches nearer than the fog begins (or all, without fog) one that works out no fog.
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

    bool valid() const;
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

    // By programIndex: plain, textured, plain with fog, textured with fog.
    static std::size_t programIndex(bool textured, bool fog) { return (textured ? 1 : 0) + (fog ? 2 : 0); }
    Program m_programs[4];
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;   // bytes
    std::size_t m_drawCalls = 0, m_instances = 0, m_triangles = 0;
};

} // namespace engine
