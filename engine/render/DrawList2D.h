#pragma once
// Screen-space drawing handed from the UI to the renderer: textured, tinted quads in window
// pixels (origin top-left), drawn in list order over the 3D scene.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace engine {

struct Quad2D {
    glm::vec2 corners[4];              // top-left, top-right, bottom-right, bottom-left
    glm::vec2 uv[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glm::vec4 colour{1, 1, 1, 1};      // multiplies the texture
    const Image* texture = nullptr;    // nullptr: plain colour
    bool alphaOnly = false;            // texture's alpha is coverage (glyph atlases)
    float cornerRadius = 0;            // rounded corners, in pixels of the quad
    glm::vec2 size{0, 0};              // the quad's own size in pixels (for rounded corners)
    // Clip rectangle in window pixels (min, max); an empty one (max <= min) clips nothing.
    glm::vec2 clipMin{0, 0}, clipMax{0, 0};
};

struct DrawList2D {
    std::vector<Quad2D> quads;
    void clear() { quads.clear(); }
};

} // namespace engine
