#include "game/content/ArenaModels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>
#include <glm/geometric.hpp>

#include "game/content/Palette.h"

namespace game::content::arena {

using engine::Mesh;
using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

namespace {

constexpr float kPi = 3.14159265358979f;

// Colours a box by the way its faces point: `top` on the face looking up, `sides` elsewhere.
Mesh shadedBox(const vec3& size, const vec4& top, const vec4& sides) {
    Mesh m = engine::makeBox(size);
    for (auto& v : m.vertices) v.colour = v.normal.y > 0.5f ? top : sides;
    return m;
}

// The box seen from inside, with no lid: winding and normals reversed, the top faces dropped.
Mesh openPit(const vec3& size) {
    Mesh box = engine::makeBox(size);
    Mesh m;
    m.vertices = box.vertices;
    for (auto& v : m.vertices) v.normal = -v.normal;
    for (std::size_t i = 0; i + 2 < box.indices.size(); i += 3) {
        if (box.vertices[box.indices[i]].normal.y > 0.5f) continue;
        m.indices.insert(m.indices.end(), {box.indices[i], box.indices[i + 2], box.indices[i + 1]});
    }
    return m;
}

// A small deterministic random source for placing scenery: the same landscape every run, and
// no draws taken from the world's own random numbers.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : m_state(seed) {}
    float next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    int pick(int n) { return std::min(n - 1, static_cast<int>(next() * static_cast<float>(n))); }

private:
    std::uint32_t m_state;
};

// The river's middle line across the far ground.
float riverX(float z) { return 34.0f + 7.0f * std::sin(z / 14.0f); }
constexpr vec2 kLakeCentre{-26.0f, 38.0f};
constexpr float kLakeRadius = 9.0f;

bool onWater(float x, float z, float margin) {
    if (std::fabs(x - riverX(z)) < 3.0f + margin) return true;
    return glm::distance(vec2(x, z), kLakeCentre) < kLakeRadius + margin;
}

// The rock's lowest band reaches the ground this far from the middle, in walls this thick.
constexpr float kRockFootHalf = 10.7f;
constexpr float kRockWall = 0.04f;

void addTerraces(PartList& p) {
    // Bands of rock under the arena, each a little wider than the one above, with grassy
    // ledges between them. Walls only: the top stays open under the tiles.
    struct Band { float top, bottom, half; vec4 colour; };
    const float g = kGroundHeight;
    const Band bands[] = {{-kSlabDepth, -1.4f, 9.0f, pal::kRockTop},   {-1.4f, -3.0f, 9.12f, pal::kRock},
                          {-3.0f, -4.4f, 9.26f, pal::kRockTop},       {-4.4f, -6.6f, 9.42f, pal::kRockDeep},
                          {-6.6f, -8.4f, 9.6f, pal::kRock},           {-8.4f, -11.0f, 9.8f, pal::kRockTop},
                          {-11.0f, -16.0f, 10.05f, pal::kRockDeep},  {-16.0f, -24.0f, 10.35f, pal::kRock},
                          {-24.0f, g, kRockFootHalf, pal::kRockDeep}};
    constexpr float t = kRockWall;
    float previousHalf = 0;
    for (const Band& b : bands) {
        const float h = b.top - b.bottom, y = (b.top + b.bottom) * 0.5f, len = 2 * b.half;
        p.box({t, h, len}, {b.half - t * 0.5f, y, 0}, b.colour);
        p.box({t, h, len}, {-b.half + t * 0.5f, y, 0}, b.colour);
        p.box({len, h, t}, {0, y, b.half - t * 0.5f}, b.colour);
        p.box({len, h, t}, {0, y, -b.half + t * 0.5f}, b.colour);
        if (previousHalf > 0) {
            // Up to the walls, not over their tops: a ledge's top on a wall's would be two faces
            // in one plane, and which of them shows would change from pixel to pixel.
            const float inside = b.half - t;
            const float w = inside - previousHalf, mid = (inside + previousHalf) * 0.5f;
            p.box({w, 0.06f, 2 * inside}, {mid, b.top - 0.03f, 0}, pal::kGrassDark);
            p.box({w, 0.06f, 2 * inside}, {-mid, b.top - 0.03f, 0}, pal::kGrassDark);
            p.box({2 * previousHalf, 0.06f, w}, {0, b.top - 0.03f, mid}, pal::kGrassDark);
            p.box({2 * previousHalf, 0.06f, w}, {0, b.top - 0.03f, -mid}, pal::kGrassDark);
        }
        previousHalf = b.half;
    }
    // Boulders round the foot of the rock.
    Scatter s(7);
    for (int i = 0; i < 28; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 28.0f + s.range(-0.1f, 0.1f);
        const float r = 10.5f + s.range(0.0f, 1.2f);
        const float size = s.range(0.4f, 0.9f);
        const vec3 at(std::cos(a) * r * 1.05f, g + size * 0.4f, std::sin(a) * r * 1.05f);
        p.ball({size, size * 0.7f, size * 0.9f}, at, i % 3 == 0 ? pal::kRockDeep : pal::kRock, {0, s.range(0, 360), 0});
    }
}

// A red and white kerb round the arena's rim, flush with the surface and standing out from the
// rock below it: the line past which the floor ends.
void addRim(PartList& p) {
    constexpr float edge = 9.0f, width = 0.22f, depth = 0.32f, piece = 0.5f;
    const int pieces = static_cast<int>(2 * (edge + width) / piece + 0.5f);
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < pieces; ++i) {
            const float along = -edge - width + piece * (static_cast<float>(i) + 0.5f);
            const vec4& c = i % 2 == 0 ? pal::kKerbRed : pal::kKerbWhite;
            const float out = edge + width * 0.5f;
            const vec3 at = side == 0 ? vec3(along, -depth * 0.5f, out)
                          : side == 1 ? vec3(along, -depth * 0.5f, -out)
                          : side == 2 ? vec3(out, -depth * 0.5f, along)
                                      : vec3(-out, -depth * 0.5f, along);
            const vec3 size = side < 2 ? vec3(piece, depth, width) : vec3(width, depth, piece);
            p.box(size, at, c);
        }
}

void addFields(PartList& p, Scatter& s) {
    const float g = kGroundHeight;
    const vec4 fieldColours[] = {pal::kGrassDark, pal::kField, pal::kFieldGreen, pal::kGrass, pal::kFieldGreen};
    constexpr float cell = 10.0f;
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j) {
            const float x = cell * static_cast<float>(i), z = cell * static_cast<float>(j);
            const vec4& c = fieldColours[s.pick(5)];
            if (std::abs(i) <= 1 && std::abs(j) <= 1) continue; // under the rock
            if (onWater(x, z, 4.0f)) continue;
            p.box({cell - 0.7f, 0.04f, cell - 0.7f}, {x, g + 0.02f, z}, c);
            if (c == pal::kField) // rows of a ripe field
                for (int k = -3; k <= 3; ++k)
                    p.box({cell - 1.2f, 0.05f, 0.25f}, {x, g + 0.03f, z + 1.2f * static_cast<float>(k)}, pal::kHay);
        }
}

void addWater(PartList& p) {
    const float g = kGroundHeight;
    // The river, in short straight pieces along its line, on sandy banks.
    for (float z = -120; z < 120; z += 5) {
        const float x0 = riverX(z), x1 = riverX(z + 5);
        const vec3 mid((x0 + x1) * 0.5f, 0, z + 2.5f);
        const float yaw = glm::degrees(std::atan2(x1 - x0, 5.0f));
        const float len = std::sqrt((x1 - x0) * (x1 - x0) + 25.0f) + 0.6f;
        p.box({9.0f, 0.05f, len}, {mid.x, g + 0.025f, mid.z}, pal::kSand, {0, yaw, 0});
        p.box({6.0f, 0.07f, len}, {mid.x, g + 0.035f, mid.z}, pal::kWater, {0, yaw, 0});
    }
    p.cylinder(kLakeRadius + 1.4f, 0.05f, {kLakeCentre.x, g + 0.025f, kLakeCentre.y}, pal::kSand, Axis::Y, 14);
    p.cylinder(kLakeRadius, 0.07f, {kLakeCentre.x, g + 0.035f, kLakeCentre.y}, pal::kWater, Axis::Y, 14);
}

void addTrees(PartList& p, Scatter& s) {
    const float g = kGroundHeight;
    int placed = 0;
    for (int tries = 0; tries < 600 && placed < 130; ++tries) {
        const float a = s.range(0, 2 * kPi), r = s.range(16.0f, 90.0f);
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        if (onWater(x, z, 1.5f)) continue;
        const float k = s.range(0.8f, 1.4f);
        p.box({0.35f * k, 0.9f * k, 0.35f * k}, {x, g + 0.45f * k, z}, pal::kTrunk);
        if (s.next() < 0.55f) {
            p.frustum(1.1f * k, 0, 1.6f * k, {x, g + 1.4f * k, z}, pal::kLeaf, Axis::Y, 7);
            p.frustum(0.8f * k, 0, 1.3f * k, {x, g + 2.2f * k, z}, pal::kLeaf, Axis::Y, 7, {0, 25, 0});
        } else {
            p.ball(vec3(1.0f * k), {x, g + 1.5f * k, z}, pal::kLeafLight, {0, s.range(0, 360), 0});
        }
        ++placed;
    }
}

void addHouses(PartList& p, Scatter& s) {
    const float g = kGroundHeight;
    const vec2 villages[] = {{-30, 12}, {14, 46}, {-44, -20}, {52, -8}};
    for (const vec2& v : villages)
        for (int i = 0; i < 5; ++i) {
            const float x = v.x + s.range(-7, 7), z = v.y + s.range(-7, 7);
            if (onWater(x, z, 2.0f)) continue;
            const float yaw = static_cast<float>(s.pick(4)) * 90.0f + s.range(-10, 10);
            PartList house;
            house.setFrame(placement({x, g, z}, {0, yaw, 0}));
            const vec4& wall = pal::kHouseWalls[s.pick(4)];
            house.box({2.2f, 1.6f, 1.8f}, {0, 0.8f, 0}, wall);
            house.taper({2.4f, 2.0f}, {0.12f, 2.0f}, 1.0f, {0, 2.1f, 0}, s.next() < 0.6f ? pal::kRoofRed : pal::kRoofBlue);
            house.box({0.4f, 0.7f, 0.04f}, {0, 0.35f, 0.9f}, pal::kWoodDark);
            for (float wx : {-0.65f, 0.65f}) house.box({0.36f, 0.36f, 0.04f}, {wx, 0.95f, 0.9f}, pal::kGlass);
            house.box({0.3f, 0.6f, 0.3f}, {0.6f, 2.4f, -0.3f}, pal::kRoofRed);
            p.mesh(*house.bake(), glm::mat4(1.0f), vec4(1.0f));
        }
}

// The grass under everything, 400 units across: its top only (the round's camera sees nothing
// else of it) and none under the rock, which closes round that square from the ground up to the
// slabs. In quads over a grid whose lines are those of splitOverGround's pieces, so that each
// quad lies in one piece and a piece's bounds are its own ground, not all of it.
Mesh groundAroundTheRock() {
    const float g = kGroundHeight, inner = kRockFootHalf - kRockWall;
    const float lines[] = {-200, -100, -50, -inner, 0, inner, 50, 100, 200};
    constexpr int n = static_cast<int>(std::size(lines));
    Mesh m;
    const vec3 up{0, 1, 0};
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const float x0 = lines[i], x1 = lines[i + 1], z0 = lines[j], z1 = lines[j + 1];
            if (std::fabs(x0 + x1) * 0.5f < inner && std::fabs(z0 + z1) * 0.5f < inner) continue; // under the rock
            const auto first = static_cast<std::uint32_t>(m.vertices.size());
            // Corners as makeQuad lays them, so that the two triangles face up.
            for (const vec2 c : {vec2(x0, z1), vec2(x1, z1), vec2(x1, z0), vec2(x0, z0)})
                m.vertices.push_back({{c.x, g, c.y}, up, pal::kGrass, {0, 0}});
            m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    return m;
}

} // namespace

const MeshPtr& asphaltSlab() {
    static const MeshPtr mesh = [] {
        PartList p;
        const float half = kTileSize * 0.5f;
        p.solid(shadedBox({kTileSize, kSlabDepth, kTileSize}, pal::kAsphalt, pal::kAsphaltSide),
               placement({0, -kSlabDepth * 0.5f, 0}), vec4(1.0f));
        // Markings: a thin border (neighbouring tiles make a grid of lines) and a dashed middle.
        constexpr float line = 0.035f, lift = 0.004f;
        for (float s : {-1.0f, 1.0f}) {
            p.box({kTileSize, 0.008f, line}, {0, lift, s * (half - line * 0.5f)}, pal::kTileLine);
            p.box({line, 0.008f, kTileSize - 2 * line}, {s * (half - line * 0.5f), lift, 0}, pal::kTileLine);
            p.box({0.06f, 0.008f, 0.42f}, {0, lift, s * 0.5f}, pal::kMarking);
        }
        // Red and white kerb stripes along the top of every side: they show at the arena's edge
        // and round a hole, never between two slabs.
        for (int i = 0; i < 4; ++i) {
            const vec4& c = i % 2 == 0 ? pal::kKerbRed : pal::kKerbWhite;
            const float along = -0.75f + 0.5f * static_cast<float>(i);
            for (float s : {-1.0f, 1.0f}) {
                p.box({0.008f, 0.1f, 0.5f}, {s * (half + 0.002f), -0.05f, along}, c);
                p.box({0.5f, 0.1f, 0.008f}, {along, -0.05f, s * (half + 0.002f)}, c);
            }
        }
        return p.bake();
    }();
    return mesh;
}

const MeshPtr& asphaltSlabFromAfar() {
    static const MeshPtr mesh = [] {
        const Mesh& slab = *asphaltSlab();
        const Mesh seen = engine::seenFromAbove(slab, kFarDownY, kFarTinyFace);
        // The camera never turns: it looks along +z. Thin faces turned towards it (the near
        // edges of the markings) still decide which pixel row a line covers; the others go.
        return std::make_shared<Mesh>(engine::keptTriangles(seen, [&](std::size_t t) {
            const vec3 a = seen.vertices[seen.indices[t]].position, b = seen.vertices[seen.indices[t + 1]].position,
                       c = seen.vertices[seen.indices[t + 2]].position;
            if (seen.vertices[seen.indices[t + 2]].normal.z < -0.5f) return true;
            const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
            return glm::length(glm::cross(b - a, c - a)) >= kFarThinFace * longest;
        }));
    }();
    return mesh;
}

const MeshPtr& holePit() {
    static const MeshPtr mesh = [] {
        PartList p;
        const float half = kTileSize * 0.5f, rim = 0.06f, inner = half - rim;
        Mesh pit = openPit({2 * inner, kPitDepth, 2 * inner});
        // Darker with depth, so the pit reads as deep.
        for (auto& v : pit.vertices) {
            const float t = glm::clamp(0.5f - v.position.y / kPitDepth, 0.0f, 1.0f); // 0 at the top, 1 at the bottom
            v.colour = glm::mix(pal::kPitWall, pal::kPit, t);
        }
        p.mesh(std::move(pit), placement({0, -kPitDepth * 0.5f, 0}), vec4(1.0f));
        // The outer faces where a slab would be, so a hole at the arena's edge keeps its side.
        for (float s : {-1.0f, 1.0f}) {
            p.box({0.01f, kSlabDepth, kTileSize}, {s * (half - 0.005f), -kSlabDepth * 0.5f, 0}, pal::kAsphaltSide);
            p.box({kTileSize, kSlabDepth, 0.01f}, {0, -kSlabDepth * 0.5f, s * (half - 0.005f)}, pal::kAsphaltSide);
        }
        // A yellow and black hazard rim round the opening.
        for (int i = 0; i < 8; ++i) {
            const vec4& c = i % 2 == 0 ? pal::kHazardYellow : pal::kBlack;
            const float along = -half + 0.125f + 0.25f * static_cast<float>(i);
            for (float s : {-1.0f, 1.0f}) {
                p.box({rim, 0.02f, 0.25f}, {s * (half - rim * 0.5f), -0.006f, along}, c);
                p.box({0.25f, 0.02f, rim}, {along, -0.006f, s * (half - rim * 0.5f)}, c);
            }
        }
        return p.bake();
    }();
    return mesh;
}

const MeshPtr& hexCoin() {
    static const MeshPtr mesh = [] {
        PartList p;
        // Standing: the prism's axis along z, a flat side down.
        const vec3 stand(90, 0, 0);
        p.hex(kCoinRadius, 0.07f, {0, 0, 0}, pal::kGold, stand);
        p.hex(kCoinRadius * 0.65f, 0.08f, {0, 0, 0}, pal::kGoldDeep, stand);
        p.hex(kCoinRadius * 0.4f, 0.09f, {0, 0, 0}, pal::kGold, stand);
        return p.bake();
    }();
    return mesh;
}

const MeshPtr& hexPiece() {
    static const MeshPtr mesh = [] {
        PartList p;
        p.hex(kHexRadius, kHexHeight, {0, 0, 0}, {0.96f, 0.96f, 0.96f, 1});
        p.hex(kHexRadius * 0.68f, kHexHeight + 0.01f, {0, 0, 0}, {0.74f, 0.74f, 0.74f, 1});
        return p.bake();
    }();
    return mesh;
}

const MeshPtr& banknote() {
    static const MeshPtr mesh = [] {
        PartList p;
        auto note = [&p](const glm::mat4& frame) {
            p.setFrame(frame);
            p.box({0.8f, 0.024f, 0.42f}, {0, 0, 0}, pal::kNoteGreen);
            p.box({0.7f, 0.028f, 0.32f}, {0, 0, 0}, pal::kNoteLight);
            p.box({0.62f, 0.03f, 0.24f}, {0, 0, 0}, pal::kNoteGreen);
            p.cylinder(0.1f, 0.034f, {0, 0, 0}, pal::kNoteDark, Axis::Y, 10);
            p.cylinder(0.06f, 0.036f, {0, 0, 0}, pal::kNoteLight, Axis::Y, 10);
            for (float x : {-0.24f, 0.24f})
                for (float z : {-0.07f, 0.07f}) p.box({0.07f, 0.032f, 0.05f}, {x, 0, z}, pal::kNoteDark);
        };
        note(placement({0.03f, -0.035f, 0.02f}, {0, 14, 14}));
        note(placement({0, 0, 0}, {0, 0, 14}));
        return p.bake();
    }();
    return mesh;
}

const MeshPtr& scissors() {
    static const MeshPtr mesh = [] {
        PartList p;
        // One half: a blade along +z from the pivot and a handle ring behind it; the two halves
        // are turned apart and cross at the pivot.
        const std::vector<vec2> blade = {{-0.045f, -0.05f}, {0.045f, -0.05f}, {0.03f, 0.4f}, {0.0f, 0.55f}, {-0.025f, 0.42f}};
        auto half = [&](float yaw, float y) {
            p.setFrame(placement({0, y, 0}, {0, yaw, 0}));
            p.mesh(makeExtrusion(blade, 0.024f), glm::mat4(1.0f), pal::kSteel);
            p.box({0.05f, 0.03f, 0.2f}, {0, 0, -0.13f}, pal::kScissorsRed);
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * 60.0f;
                const vec3 at = vec3(0, 0, -0.33f) + vec3(std::sin(glm::radians(a)), 0, std::cos(glm::radians(a))) * 0.1f;
                p.box({0.11f, 0.05f, 0.035f}, at, pal::kScissorsRed, {0, a, 0});
            }
        };
        half(16, 0.014f);
        half(-16, -0.014f);
        p.setFrame(glm::mat4(1.0f));
        p.cylinder(0.035f, 0.07f, {0, 0, 0}, pal::kSteelDark, Axis::Y, 8);
        return p.bake();
    }();
    return mesh;
}

namespace {

// The triangles whose front some place of the round's camera sees: the others are back faces
// from everywhere it can be (the renderer would cull them), left out before they cost a vertex.
// A plane seen from none of the corners of the camera's box is seen from nowhere inside it.
Mesh turnedToTheCamera(const Mesh& in) {
    const float r = kSceneryCameraReach, slack = 2.0f;
    std::vector<vec3> corners;
    for (float x : {-r, r})
        for (float z : {-r, r})
            for (float dy : {-slack, slack}) corners.push_back(vec3(x, 0, z) + kSceneryCameraOffset + vec3(0, dy, 0));
    return engine::keptTriangles(in, [&](std::size_t t) {
        const vec3 a = in.vertices[in.indices[t]].position, b = in.vertices[in.indices[t + 1]].position,
                   c = in.vertices[in.indices[t + 2]].position;
        const vec3 n = glm::cross(b - a, c - a);
        return std::any_of(corners.begin(), corners.end(), [&](const vec3& eye) { return glm::dot(n, eye - a) > 0; });
    });
}

} // namespace

const std::vector<MeshPtr>& scenery() {
    static const std::vector<MeshPtr> pieces = [] {
        // Built in stages, each dropping what the next no longer needs: this is the largest model
        // of the game, and its copies would otherwise all be alive at once at the start.
        std::vector<Mesh> split;
        {
            Mesh visible;
            {
                PartList p;
                Scatter s(20240611u);
                addTerraces(p);
                addRim(p);
                addFields(p, s);
                addWater(p);
                addTrees(p, s);
                addHouses(p, s);
                // The camera is always above the arena, so above all of this.
                constexpr float kDown = -0.85f, kTiny = 2e-4f;
                visible = turnedToTheCamera(engine::seenFromAbove(*p.bake(), kDown, kTiny));
            }
            // The ground last: within each piece the fields, the water and the rock on it are
            // drawn first, and the depth test turns away the ground they cover unshaded.
            const Mesh ground = groundAroundTheRock();
            const auto base = static_cast<std::uint32_t>(visible.vertices.size());
            visible.vertices.insert(visible.vertices.end(), ground.vertices.begin(), ground.vertices.end());
            for (const std::uint32_t i : ground.indices) visible.indices.push_back(base + i);
            constexpr int kPiecesAcross = 4;
            split = engine::splitOverGround(visible, kPiecesAcross);
        }
        std::vector<MeshPtr> out;
        for (Mesh& piece : split) out.push_back(std::make_shared<Mesh>(std::move(piece)));
        return out;
    }();
    return pieces;
}

} // namespace game::content::arena
