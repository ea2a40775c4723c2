#include "engine/desktop/DesktopIcon.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Rgba { std::uint8_t r, g, b, a; };

// Inside a rectangle with rounded corners (all in units of the icon's size).
bool inRoundedRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const float cx = std::clamp(x, x0 + radius, x1 - radius);
    const float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

} // namespace

std::vector<std::uint8_t> drawDefaultIcon(int size) {
    size = std::max(size, 8);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);

    const Rgba ground{24, 36, 58, 255}, tile{44, 64, 96, 255};
    const Rgba lead{255, 176, 32, 255}, chained{250, 110, 60, 255};
    // Three cars in a row on the middle column, the lead one at the top.
    const float carX0 = 0.40f, carX1 = 0.60f;
    const float carY[3][2] = {{0.16f, 0.36f}, {0.42f, 0.60f}, {0.66f, 0.84f}};

    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Pixel centres, 0..1 across the icon.
            const float x = (px + 0.5f) / size, y = (py + 0.5f) / size;
            Rgba c{0, 0, 0, 0};
            if (inRoundedRect(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.16f)) {
                c = ground;
                // A 3 x 3 grid of tiles with thin gaps.
                const float gx = std::fmod(x * 3.0f, 1.0f), gy = std::fmod(y * 3.0f, 1.0f);
                if (gx > 0.08f && gx < 0.92f && gy > 0.08f && gy < 0.92f) c = tile;
                for (int i = 0; i < 3; ++i)
                    if (inRoundedRect(x, y, carX0, carY[i][0], carX1, carY[i][1], 0.04f)) c = i == 0 ? lead : chained;
            }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return rgba;
}

} // namespace engine
