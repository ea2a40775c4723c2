#pragma once
// Draws a 2D draw list over the frame in list order, alpha blended. Neighbouring quads with the
// same texture and clip rectangle go out in one draw call.
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/gl/GlApi.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlTextureCache;
class Log;

class GlOverlayPass {
public:
    explicit GlOverlayPass(Log& log);
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    bool valid() const { return m_program.valid(); }
    // Draws into the bound framebuffer of this size in pixels.
    void draw(const DrawList2D& list, glm::ivec2 viewport, GlTextureCache& textures);
    std::size_t lastDrawCalls() const { return m_drawCalls; }
    void abandon();

private:
    struct QuadVertex {
        glm::vec2 position, uv;
        glm::vec4 colour;
        glm::vec2 local;
        glm::vec4 shape;
    };
    void flush(std::size_t first, std::size_t count);

    GlProgram m_program;
    GLuint m_vertexArray = 0, m_vertexBuffer = 0;
    std::size_t m_capacity = 0;   // bytes
    std::vector<QuadVertex> m_vertices;
    std::size_t m_drawCalls = 0;
    GLint m_uViewport, m_uTexture;
};

} // namespace engine
