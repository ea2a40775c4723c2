#pragma once
// An offscreen colour (RGBA8) and depth target for pictures rendered to an image.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/gl/GlApi.h"
#include "engine/render/Image.h"

namespace engine {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Makes (or remakes at a new size) the target and binds it; false if the driver refuses it.
    bool bind(glm::ivec2 size);
    glm::ivec2 size() const { return m_size; }
    // The context is gone: forget the objects without deleting them.
    void abandon();

private:
    void release();
    GLuint m_framebuffer = 0, m_colour = 0, m_depth = 0;
    glm::ivec2 m_size{0, 0};
};

// Reads the bound read framebuffer's w x h pixels into a top-row-first image.
std::shared_ptr<Image> readPixels(glm::ivec2 size);

} // namespace engine
