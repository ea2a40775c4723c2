#include "engine/render/PngFile.h"

#include <cstddef>
#include <string>
#include <system_error>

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
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        log.warning("PNG " + path.string() + " not written: image is " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " with " + std::to_string(image.rgba.size()) + " bytes");
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        log.warning("PNG " + path.string() + " not written: cannot create folder (" + ec.message() + ")");
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log.warning("PNG " + path.string() + " not written: the file cannot be opened or written");
        return false;
    }
    return true;
}

} // namespace engine
