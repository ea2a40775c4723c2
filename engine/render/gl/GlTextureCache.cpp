#include "engine/render/gl/GlTextureCache.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A copy unused for this many frames is freed; long enough that a picture shown every other
// frame or across a short pause is not re-uploaded.
constexpr std::uint64_t EvictAfterFrames = 120;

void upload(GLuint texture, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows go up top first, so uv (0,0) samples the image's top-left as the UI expects.
    if (image.channels == 1) {
#ifdef __EMSCRIPTEN__
        // WebGL has no swizzle: white luminance with the byte as alpha, two bytes a pixel.
        std::vector<std::uint8_t> pairs(image.rgba.size() * 2, 255);
        for (std::size_t i = 0; i < image.rgba.size(); ++i) pairs[2 * i + 1] = image.rgba[i];
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, image.width, image.height, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, pairs.data());
#else
        // One byte a pixel (rows of any width): sampled as white with the byte as alpha, the
        // same as an RGBA copy would be, at a quarter of the memory (GLES 3.0 has both).
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
#endif
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
#ifndef __EMSCRIPTEN__
        const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
#endif
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

GlTextureCache::GlTextureCache(Log& log) : m_log(log) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxSize);
    glGenTextures(1, &m_white);
    Image white(1, 1, {255, 255, 255, 255});
    upload(m_white, white);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [image, e] : m_entries) glDeleteTextures(1, &e.texture);
    if (m_white) glDeleteTextures(1, &m_white);
}

void GlTextureCache::abandon() {
    m_entries.clear();
    m_white = 0;
}

GlTextureCache::Identity GlTextureCache::identityOf(const Image& image) {
    // A few dozen pixels spread over the picture: cheap every frame, and enough to notice that a
    // freed image's address now holds another picture of the same size.
    std::uint32_t h = 2166136261u;
    const std::size_t bytes = image.channels == 1 ? 1 : 4;
    const std::size_t n = image.rgba.size() / bytes;
    if (n > 0) {
        for (std::size_t i = 0; i < 64; ++i) {
            const std::size_t p = (i * (n - 1) / 63) * bytes;
            for (std::size_t c = 0; c < bytes; ++c) h = (h ^ image.rgba[p + c]) * 16777619u;
        }
    }
    return {image.rgba.data(), image.width, image.height, image.version, h};
}

GLuint GlTextureCache::get(const Image* image) {
    if (!image) return m_white;
    const bool consistent = image->width > 0 && image->height > 0 && image->consistent();
    const Identity id = identityOf(*image);
    if (!consistent || image->width > m_maxSize || image->height > m_maxSize) {
        auto [it, fresh] = m_reportedBroken.try_emplace(image, id);
        if (fresh || !(it->second == id)) {
            it->second = id;
            m_log.warning("Renderer: image " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                          " with " + std::to_string(image->rgba.size()) + " bytes cannot be a texture" +
                          (consistent ? " (larger than " + std::to_string(m_maxSize) + ")" : "") +
                          "; drawn untextured");
        }
        return m_white;
    }
    Entry& e = m_entries[image];
    e.lastUsed = m_frame;
    if (e.texture && e.identity == id) return e.texture;
    if (!e.texture) glGenTextures(1, &e.texture);
    upload(e.texture, *image);
    e.identity = id;
    return e.texture;
}

void GlTextureCache::endFrame() {
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_frame - it->second.lastUsed > EvictAfterFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    if (m_reportedBroken.size() > 256) m_reportedBroken.clear();
}

} // namespace engine
