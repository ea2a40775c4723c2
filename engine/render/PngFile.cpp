#include "engine/render/PngFile.h"

#include <cstddef>
#include <string>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

// The writer is compiled into this file alone, with internal linkage, so no other library that
// embeds it can clash with it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace engine {

bool writePng(const Image& image, const std::filesystem::path& path, Log& log) {
    if (image.width <= 0 || image.height <= 0 || !image.consistent()) {
        log.warning("PNG " + path.string() + " not written: image is " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " with " + std::to_string(image.rgba.size()) + " bytes");
        return false;
    }
    // Encoded in memory, then written through the atomic writer: a crash never leaves half a picture.
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // A coverage image is written as white with its alpha (grey and alpha, two bytes a pixel).
    std::vector<std::uint8_t> greyAlpha;
    if (image.channels == 1) {
        greyAlpha.reserve(image.rgba.size() * 2);
        for (const std::uint8_t a : image.rgba) greyAlpha.insert(greyAlpha.end(), {255, a});
    }
    const int comp = image.channels == 1 ? 2 : 4;
    const std::uint8_t* pixels = image.channels == 1 ? greyAlpha.data() : image.rgba.data();
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, comp, pixels, image.width * comp)) {
        log.warning("PNG " + path.string() + " not written: the image could not be encoded");
        return false;
    }
    std::string error;
    if (!writeFileAtomically(path, bytes, error)) {
        log.warning("PNG " + path.string() + " not written: " + error);
        return false;
    }
    if (!error.empty()) log.warning("PNG: " + error);
    return true;
}

} // namespace engine
