#pragma once
// GPU copies of images, made on first use and refreshed when the image's version changes.
#include <cstdint>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"
#include "engine/render/Image.h"

namespace engine {

class Log;

class GlTextureCache {
public:
    explicit GlTextureCache(Log& log);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture of an image, uploaded or refreshed as needed; the 1x1 white texture for
    // nullptr, and for a broken image (logged once).
    GLuint get(const Image* image);
    GLuint white() const { return m_white; }
    // Frees the copies that were not used for a while (their images are likely gone).
    void endFrame();
    std::size_t size() const { return m_entries.size(); }
    // The context is gone: forget every texture without deleting it.
    void abandon();

private:
    // Besides the pointer, what tells this image from a different one later made at its address.
    struct Identity {
        const std::uint8_t* data;
        int width, height;
        std::uint64_t version;
        std::uint32_t sample;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        GLuint texture = 0;
        Identity identity{};
        std::uint64_t lastUsed = 0;
    };
    static Identity identityOf(const Image& image);

    Log& m_log;
    GLuint m_white = 0;
    GLint m_maxSize = 0;
    std::unordered_map<const Image*, Entry> m_entries;
    std::unordered_map<const Image*, Identity> m_reportedBroken;
    std::uint64_t m_frame = 0;
};

} // namespace engine
