/*
 * Stores pixels in one row-major byte array, four bytes a pixel for RGBA or one for coverage. The
 * constructor and coverage() size the array, and pixel and setPixel turn x, y into an offset that
 * depends on channels. The fields are public, so both accessors check that offset against the
 * array as well as the coordinates against the size.
 */
#include "engine/render/Image.h"

#include <cstddef>

namespace engine {

Image::Image(int w, int h, glm::u8vec4 fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    // Widened before multiplying, as the byte count of a large picture can exceed int.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Image Image::coverage(int w, int h) {
    // Starts from the empty image, so no RGBA buffer is allocated first.
    Image image;
    image.width = w > 0 ? w : 0;
    image.height = h > 0 ? h : 0;
    image.channels = 1;
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    return image;
}

bool Image::consistent() const {
    return (channels == 1 || channels == 4) &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
}

// Out-of-range reads give transparent black and writes are ignored, so a bad coordinate from
// layout code can never touch memory outside the picture.
glm::u8vec4 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (channels == 1) return at < rgba.size() ? glm::u8vec4(255, 255, 255, rgba[at]) : glm::u8vec4(0, 0, 0, 0);
    // In a 4 x 2 image, (1, 1) is pixel 5 and starts at byte 20.
    const std::size_t i = at * 4;
    if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Leaves version alone, so the caller can bump it once after a batch of writes.
void Image::setPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (channels == 1) {
        if (at < rgba.size()) rgba[at] = c.a;
        return;
    }
    const std::size_t i = at * 4;
    if (i + 3 >= rgba.size()) return;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

} // namespace engine
