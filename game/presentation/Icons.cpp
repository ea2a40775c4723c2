#include "game/presentation/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace game::icons {

using glm::vec2;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSize = 128; // a whole number of drawing tiles (8 pixels)

// A shape as a signed distance in the picture's units (0..1 across, y down): negative inside.
using Shape = std::function<float(vec2)>;

float segment(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    // The clamp makes points beyond an end measure to that end: for a (0, 0), b (1, 0) and p (2,
    // 1), t falls from 2 to 1. The ends must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Distance to a polyline, minus half the stroke width.
Shape stroke(std::vector<vec2> points, float width) {
    return [points = std::move(points), width](vec2 p) {
        // Fewer than two points leave this huge distance, so nothing is drawn.
        float d = 1e9f;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, segment(p, points[i], points[i + 1]));
        // Taking half the width off a distance also rounds the ends and corners of the stroke.
        return d - width * 0.5f;
    };
}

// A filled polygon (any winding): negative inside.
Shape polygon(std::vector<vec2> points) {
    return [points = std::move(points)](vec2 p) {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last point, so the closing edge is covered without repeating the first
        // point.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            d = std::min(d, segment(p, points[i], points[j]));
            const vec2 a = points[i], b = points[j];
            // Counts the edges crossed by a ray to the right; an odd number means inside. Testing
            // each end with the same strict comparison counts a shared corner once and skips
            // horizontal edges, for which the division would be by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape circle(vec2 c, float r) {
    return [c, r](vec2 p) { return glm::length(p - c) - r; };
}

// An arc of a ring about c from angle a0 to a1 (radians, 0 along +x, y down), stroked.
Shape arc(vec2 c, float r, float a0, float a1, float width) {
    std::vector<vec2> points;
    // Seventeen points make sixteen straight pieces, from a0 to a1 inclusive.
    for (int i = 0; i <= 16; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / 16.0f;
        points.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return stroke(std::move(points), width);
}

// The smallest distance wins, so a point is inside the result when it is inside at least one
// shape.
Shape merge(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](vec2 p) {
        float d = 1e9f;
        for (const auto& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

// Icons are white with a shape's alpha: coverage images, a byte a pixel, that read and draw as
// white with that alpha (a quarter of the memory of RGBA).
std::shared_ptr<engine::Image> whiteImage() {
    return std::make_shared<engine::Image>(engine::Image::coverage(kSize, kSize));
}

engine::Sprite draw(const Shape& shape) {
    auto image = whiteImage();
    // One pixel of smoothing on the edge.
    const float px = 1.0f / static_cast<float>(kSize);
    // The shapes are true distances (they change by at most a pixel a pixel), so a tile whose
    // centre is farther than its corners from the edge is wholly outside (or inside): its
    // pixels are clear (or full) without working the distance out at each.
    constexpr int kTile = 8;
    constexpr float kReach = 0.5f * (kTile - 1) * 1.41422f + 1.0f; // pixels: centre to a corner pixel, and one more
    for (int ty = 0; ty < kSize; ty += kTile)
        for (int tx = 0; tx < kSize; tx += kTile) {
            const float centre = shape(vec2(static_cast<float>(tx + kTile / 2), static_cast<float>(ty + kTile / 2)) * px) / px;
            const bool outside = centre - kReach >= 0.5f, inside = centre + kReach <= -0.5f;
            for (int y = ty; y < ty + kTile; ++y)
                for (int x = tx; x < tx + kTile; ++x) {
                    const vec2 p((static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px);
                    const float a = outside ? 0.0f : inside ? 1.0f : std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f);
                    image->setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
                }
        }
    return engine::Sprite{image};
}

// A picture whose cover at each point (centred: -0.5 .. 0.5 across, y down) comes from a function.
engine::Sprite paint(const std::function<float(vec2)>& cover) {
    auto image = whiteImage();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f) / kSize - 0.5f, (static_cast<float>(y) + 0.5f) / kSize - 0.5f);
            image->setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(cover(p) * 255.0f))});
        }
    return engine::Sprite{image};
}

Shape speaker() {
    return polygon({{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}, {0.12f, 0.62f}});
}

} // namespace

const engine::Sprite& arrow() {
    // The fourth point, at x 0.3, notches the tail; without it this would be a plain triangle.
    static const engine::Sprite s = draw(polygon({{0.12f, 0.14f}, {0.92f, 0.5f}, {0.12f, 0.86f}, {0.3f, 0.5f}}));
    return s;
}

const engine::Sprite& chevron() {
    static const engine::Sprite s = draw(stroke({{0.34f, 0.16f}, {0.68f, 0.5f}, {0.34f, 0.84f}}, 0.16f));
    return s;
}

const engine::Sprite& ring() {
    static const engine::Sprite s = paint([](vec2 p) {
        // A band from radius 0.36 to 0.48 with soft sides.
        const float a = std::clamp(1.0f - std::fabs(glm::length(p) - 0.42f) / 0.07f, 0.0f, 1.0f);
        // Squaring softens the sides further: at radius 0.455 a is 0.5 and the cover 0.25, while
        // radius 0.42 has full cover.
        return a * a;
    });
    return s;
}

const engine::Sprite& speakerOff() {
    static const engine::Sprite s =
        draw(merge({speaker(), stroke({{0.64f, 0.36f}, {0.9f, 0.64f}}, 0.08f), stroke({{0.9f, 0.36f}, {0.64f, 0.64f}}, 0.08f)}));
    return s;
}

const engine::Sprite& speakerEffects() {
    // Angles from -0.9 to 0.9 lie about +x, so the wave opens to the right, away from the
    // speaker's body.
    static const engine::Sprite s = draw(merge({speaker(), arc({0.52f, 0.5f}, 0.16f, -0.9f, 0.9f, 0.07f)}));
    return s;
}

const engine::Sprite& speakerMusic() {
    static const engine::Sprite s = draw(merge({speaker(), arc({0.52f, 0.5f}, 0.16f, -0.9f, 0.9f, 0.07f),
                                               arc({0.52f, 0.5f}, 0.32f, -0.85f, 0.85f, 0.07f)}));
    return s;
}

const engine::Sprite& note() {
    static const engine::Sprite s = draw(merge({circle({0.36f, 0.74f}, 0.12f), stroke({{0.46f, 0.74f}, {0.46f, 0.16f}}, 0.07f),
                                               polygon({{0.43f, 0.13f}, {0.8f, 0.28f}, {0.8f, 0.42f}, {0.43f, 0.3f}})}));
    return s;
}

const engine::Sprite& cross() {
    static const engine::Sprite s =
        draw(merge({stroke({{0.22f, 0.22f}, {0.78f, 0.78f}}, 0.16f), stroke({{0.78f, 0.22f}, {0.22f, 0.78f}}, 0.16f)}));
    return s;
}

const engine::Sprite& tick() {
    static const engine::Sprite s = draw(stroke({{0.18f, 0.52f}, {0.42f, 0.76f}, {0.84f, 0.26f}}, 0.15f));
    return s;
}

const engine::Sprite& fallOff() {
    // The top and face of a ledge on the left, an arrow going down past its edge on the right.
    static const engine::Sprite s = draw(merge({polygon({{0.06f, 0.36f}, {0.48f, 0.36f}, {0.48f, 0.94f}, {0.06f, 0.94f}}),
                                               stroke({{0.72f, 0.1f}, {0.72f, 0.7f}}, 0.1f),
                                               polygon({{0.56f, 0.62f}, {0.88f, 0.62f}, {0.72f, 0.9f}})}));
    return s;
}

const engine::Sprite& star() {
    static const engine::Sprite s = [] {
        std::vector<vec2> points;
        for (int i = 0; i < 10; ++i) {
            // Starts straight up, as y points down, and advances 36 degrees a step, alternating
            // outer tips and inner corners. The tips reach from y 0.07 to about 0.90, which is why
            // the centre sits at 0.53 rather than 0.5.
            const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
            const float r = i % 2 == 0 ? 0.46f : 0.19f;
            points.push_back(vec2(0.5f, 0.53f) + vec2(std::cos(a), std::sin(a)) * r);
        }
        return draw(polygon(std::move(points)));
    }();
    return s;
}

const engine::Sprite& gear() {
    static const engine::Sprite s = [] {
        const vec2 c(0.5f, 0.5f);
        std::vector<Shape> parts{circle(c, 0.3f)};
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            const vec2 d(std::cos(a), std::sin(a));
            // Each tooth starts inside the disc of radius 0.3, leaving no gap, and its rounded end
            // reaches 0.42 + 0.07 = 0.49, just within the picture.
            parts.push_back(stroke({c + d * 0.26f, c + d * 0.42f}, 0.14f));
        }
        const Shape wheel = merge(std::move(parts));
        const Shape hole = circle(c, 0.13f);
        // The larger of the wheel and the negated hole cuts the hole out: at the centre they are
        // -0.3 and 0.13, so the point counts as outside.
        return draw([wheel, hole](vec2 p) { return std::max(wheel(p), -hole(p)); });
    }();
    return s;
}

const engine::Sprite& dashedRing() {
    static const engine::Sprite s = paint([](vec2 p) {
        // The band of ring(), solid and a little wider, cut into twelve dashes with soft ends.
        const float band = std::clamp(1.0f - (std::fabs(glm::length(p) - 0.41f) - 0.05f) / 0.02f, 0.0f, 1.0f);
        // The angle mapped to 0 to 12, so that each whole unit is one dash with its gap, 30
        // degrees wide.
        const float turn = (std::atan2(p.y, p.x) + kPi) / (2 * kPi) * 12.0f;
        const float along = std::fabs(turn - std::floor(turn) - 0.5f); // 0 in a dash's middle, 0.5 between
        // Full up to 0.26 from a dash's middle and gone at 0.3, so a dash spans at most 0.6 of its
        // unit, or 18 degrees.
        return band * std::clamp((0.3f - along) / 0.04f, 0.0f, 1.0f);
    });
    return s;
}

const engine::Sprite& diamondFrame() {
    // The first corner is repeated at the end because stroke does not join the last point to the
    // first.
    static const engine::Sprite s = draw(
        stroke({{0.5f, 0.08f}, {0.92f, 0.5f}, {0.5f, 0.92f}, {0.08f, 0.5f}, {0.5f, 0.08f}}, 0.1f));
    return s;
}

} // namespace game::icons
