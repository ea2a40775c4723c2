#pragma once
// CPU-side pictures shared by the renderer and the UI: RGBA8 images and sprites cut from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An RGBA8 image, rows top to bottom. Bump version after changing the pixels so that a GPU
// copy is refreshed.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});
    glm::u8vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, glm::u8vec4 c);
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
