/*
 * Decodes a PNG with stb_image, built into this source with internal linkage and no other format,
 * and copies the pixels into an Image.
 */
#include "PngReader.h"

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::test {

std::optional<Image> readPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever channels the file has, so the buffer holds w * h * 4
    // bytes for the copy.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Image image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

} // namespace engine::test
