#pragma once
// CPU-side pictures shared by the renderer and the UI: RGBA8 or coverage images and sprites cut
// from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An image, rows top to bottom: RGBA8, or a coverage image of one byte a pixel that reads as
// white with that alpha (a quarter of the memory, on the CPU and the GPU: the glyph atlas).
// Bump version after changing the pixels so that a GPU copy is refreshed.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;                // bytes a pixel in `rgba`: 4, or 1 for a coverage image
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});
    // A coverage image, every pixel transparent.
    static Image coverage(int w, int h);
    // Pixels read as RGBA whatever the format; a coverage image keeps only the alpha written.
    glm::u8vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, glm::u8vec4 c);
    // Whether rgba holds exactly width x height pixels of the format.
    bool consistent() const;
};

// A rectangle of an image (uv 0..1, origin top-left), with the name of the picture it shows
// (what tools report; empty when the picture has none).
struct Sprite {
    std::shared_ptr<Image> image;
    glm::vec2 uvMin{0, 0};
    glm::vec2 uvMax{1, 1};
    std::string name{};
    explicit operator bool() const { return static_cast<bool>(image); }
};

} // namespace engine
