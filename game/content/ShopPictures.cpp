#include "game/content/ShopPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace game::content {

namespace {

// The drawings below use fixed pixel coordinates for this size, so changing it alone crops them or
// leaves a margin instead of scaling them.
constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

using Shape = std::function<float(glm::vec2)>; // signed distance in pixels, negative inside

// Clamping t to the ends gives the stroke round caps. The points a and b must differ, as their
// squared distance is the divisor.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab)) - halfWidth;
}

// The half size shrinks by the radius, which is taken off again at the end, so the corners round
// while the sides stay on min and max.
float box(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    const glm::vec2 c = (min + max) * 0.5f;
    const glm::vec2 h = (max - min) * 0.5f - glm::vec2(radius);
    const glm::vec2 q = glm::abs(p - c) - h;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); } // one pixel of smoothing

// Paints layers in order (later on top), each a shape and a colour, over a clear ground.
// steepest: the most the shape's distance changes for a pixel moved (1 for a true distance).
struct Layer { Shape shape; glm::vec4 colour; float steepest = 1.0f; };

// The shapes are looked at once a tile first: where a tile's centre is far enough outside (or
// inside) a shape, every pixel of the tile is too, and its cover is 0 (or 1) without working
// out the distance pixel by pixel. The blend is the same arithmetic either way.
constexpr int kTile = 8;
constexpr float kTileReach = 0.5f * (kTile - 1) * 1.41422f + 1.0f; // centre to a corner pixel, and a pixel more

enum class TileCover : std::uint8_t { Edge, None, Whole };

std::shared_ptr<engine::Image> paint(const std::vector<Layer>& layers) {
    auto img = std::make_shared<engine::Image>(kSize, kSize);
    std::vector<TileCover> tile(layers.size());
    for (int ty = 0; ty < kSize; ty += kTile)
        for (int tx = 0; tx < kSize; tx += kTile) {
            const glm::vec2 centre(tx + 0.5f * kTile, ty + 0.5f * kTile);
            for (std::size_t i = 0; i < layers.size(); ++i) {
                const float d = layers[i].shape(centre), reach = kTileReach * layers[i].steepest;
                tile[i] = d - reach >= 0.5f ? TileCover::None : d + reach <= -0.5f ? TileCover::Whole : TileCover::Edge;
            }
            for (int y = ty; y < std::min(ty + kTile, kSize); ++y)
                for (int x = tx; x < std::min(tx + kTile, kSize); ++x) {
                    const glm::vec2 p(x + 0.5f, y + 0.5f);
                    glm::vec4 c(0);
                    for (std::size_t i = 0; i < layers.size(); ++i) {
                        const Layer& l = layers[i];
                        const float cov = tile[i] == TileCover::None    ? 0.0f
                                          : tile[i] == TileCover::Whole ? 1.0f
                                                                        : cover(l.shape(p));
                        const float a = cov * l.colour.a;
                        // "Over", with straight alpha.
                        const float out = a + c.a * (1 - a);
                        if (out > 0) c = glm::vec4((glm::vec3(l.colour) * a + glm::vec3(c) * c.a * (1 - a)) / out, out);
                    }
                    img->setPixel(x, y, glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f));
                }
        }
    img->version++;
    return img;
}

constexpr glm::vec4 kOutline{0.07f, 0.09f, 0.22f, 1};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1};

} // namespace

const engine::Sprite& questionMarkPicture() {
    static const engine::Sprite sprite = [] {
        // The hook: an arc from the left over the top to the lower right, then the stem and the dot.
        const glm::vec2 c(128, 92);
        const float r = 50;
        std::vector<glm::vec2> path;
        for (float deg = 200; deg >= -60; deg -= 5) {
            const float a = deg * kPi / 180;
            path.push_back(c + glm::vec2(std::cos(a), -std::sin(a)) * r);
        }
        path.push_back({128, 168});
        path.push_back({128, 182});
        // A pixel's distance is the nearest of the path's segments. For each tile of the picture
        // only the segments that can be nearest somewhere in it are looked at: one farther from
        // the tile's middle than the nearest one by more than the tile's width (and a margin)
        // is farther from each of its pixels, so the distance, a minimum, comes out the same.
        constexpr int kTiles = kSize / kTile;
        std::vector<std::vector<std::uint8_t>> near(kTiles * kTiles);
        for (int ty = 0; ty < kTiles; ++ty)
            for (int tx = 0; tx < kTiles; ++tx) {
                const glm::vec2 middle((tx + 0.5f) * kTile, (ty + 0.5f) * kTile);
                std::vector<float> d;
                for (std::size_t i = 1; i < path.size(); ++i) d.push_back(segment(middle, path[i - 1], path[i], 0));
                const float nearest = *std::min_element(d.begin(), d.end());
                const float reach = nearest + kTile * 1.4143f + 2;
                for (std::size_t i = 0; i < d.size(); ++i)
                    if (d[i] <= reach) near[static_cast<std::size_t>(ty * kTiles + tx)].push_back(static_cast<std::uint8_t>(i + 1));
            }
        auto mark = [&path, &near](glm::vec2 p, float grow) {
            const auto& segments = near[static_cast<std::size_t>(static_cast<int>(p.y) / kTile * kTiles + static_cast<int>(p.x) / kTile)];
            float d = 1e9f;
            for (std::uint8_t i : segments) d = std::min(d, segment(p, path[i - 1], path[i], 15 + grow));
            d = std::min(d, glm::length(p - glm::vec2(128, 222)) - (18 + grow));
            return d;
        };
        const auto img = paint({{[&mark](glm::vec2 p) { return mark(p, 9); }, kOutline},
                                {[&mark](glm::vec2 p) { return mark(p, 0); }, kGold}});
        return engine::Sprite{img, {0, 0}, {1, 1}, "question_mark"};
    }();
    return sprite;
}

const engine::Sprite& giftBoxPicture() {
    static const engine::Sprite sprite = [] {
        const glm::vec4 red{0.9f, 0.2f, 0.25f, 1};
        const glm::vec4 lid{0.78f, 0.14f, 0.2f, 1};
        auto body = [](glm::vec2 p) { return box(p, {44, 118}, {212, 236}, 10); };
        auto top = [](glm::vec2 p) { return box(p, {30, 86}, {226, 128}, 10); };
        auto ribbon = [](glm::vec2 p) { return box(p, {114, 86}, {142, 236}, 2); };
        auto bow = [](glm::vec2 p) {
            const float left = glm::length((p - glm::vec2(100, 64)) / glm::vec2(1.0f, 0.7f)) - 28;
            const float right = glm::length((p - glm::vec2(156, 64)) / glm::vec2(1.0f, 0.7f)) - 28;
            return std::min({left, right, glm::length(p - glm::vec2(128, 80)) - 14});
        };
        auto all = [=](glm::vec2 p) { return std::min({body(p), top(p), bow(p)}); };
        // The bow's ellipses are squashed (by 0.7): their distance changes by up to 1 / 0.7 a pixel.
        constexpr float kBowSteepest = 1.5f;
        const auto img = paint({{[all](glm::vec2 p) { return all(p) - 7; }, kOutline, kBowSteepest},
                                {body, red},
                                {top, lid},
                                {ribbon, kGold},
                                {bow, kGold, kBowSteepest}});
        return engine::Sprite{img, {0, 0}, {1, 1}, "gift_box"};
    }();
    return sprite;
}

} // namespace game::content
