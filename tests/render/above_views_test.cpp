// Which faces of an upright model a camera looking down on it can ever see.
#include <cstddef>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/AboveViews.h"

namespace engine {
namespace {

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

std::size_t countWhere(const Mesh& m, bool (*pred)(const glm::vec3& centre, const glm::vec3& normal)) {
    std::size_t n = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                        c = m.vertices[m.indices[t + 2]].position;
        if (pred((a + b + c) / 3.0f, glm::cross(b - a, c - a))) ++n;
    }
    return n;
}

// A table: a 4 x 4 top from y = 0.5 to 0.7 over a 0.4 cube standing on the floor at its middle,
// and a thin 0.4 x 0.4 plate on the top (y = 0.7 to 0.701, proud of it by less than the tie).
Mesh table() {
    const Mesh top = makeBox({4, 0.2f, 4}), cube = makeBox({0.4f, 0.4f, 0.4f}), plate = makeBox({0.4f, 0.001f, 0.4f});
    return merge({{top, at({0, 0.6f, 0})}, {cube, at({0, 0.2f, 0})}, {plate, at({1, 0.7005f, 1})}});
}

bool ofTheCube(const glm::vec3& c, const glm::vec3&) { return c.y < 0.45f; }
bool ofTheCubesSides(const glm::vec3& c, const glm::vec3& n) { return c.y < 0.45f && n.y == 0; }
bool facingDown(const glm::vec3&, const glm::vec3& n) { return n.y < 0; }
bool onTheBoxTop(const glm::vec3& c, const glm::vec3& n) { return c.y > 0.39f && c.y < 0.41f && n.y > 0; }
bool onTheTop(const glm::vec3& c, const glm::vec3& n) { return c.y > 0.69f && n.y > 0; }

TEST(AboveViews, KeepsWhatSomeViewFromAboveShows) {
    const Mesh in = table();
    ASSERT_EQ(in.triangleCount(), 36u);
    struct Case {
        const char* name;
        float lowestEye;            // degrees above the horizon
        std::size_t cubeSides;      // triangles of the cube's sides kept
    };
    // From 30 degrees up a ray from anywhere on the cube's sides meets the top's underside within
    // 1.8 of the cube; from 10 degrees a ray from the sides' feet clears the top's edge.
    const Case cases[] = {{"from 30 degrees up", 30, 0}, {"from 10 degrees up", 10, 8}};
    for (const Case& c : cases) {
        AboveViews views;
        views.minElevationDegrees = c.lowestEye;
        const Mesh out = seenFromViewsAbove(in, views);
        EXPECT_TRUE(out.valid()) << c.name;
        EXPECT_EQ(countWhere(out, ofTheCubesSides), c.cubeSides) << c.name;
        EXPECT_EQ(countWhere(out, ofTheCube), c.cubeSides) << c.name << ": the cube's top is under the table's";
        EXPECT_EQ(countWhere(out, facingDown), 0u) << c.name << ": nothing turned down is ever seen from above";
        // The table's top, the plate's top lying on it and the plate's sides, too thin to hide
        // what lies behind them: every face above the floor that looks up or out stays.
        EXPECT_EQ(countWhere(out, onTheTop), 4u) << c.name;
        EXPECT_EQ(out.triangleCount(), c.cubeSides + 2 + 8 + 2 + 8) << c.name << ": top, its sides, the plate";
    }
}

TEST(AboveViews, FacesBuriedDeeperThanTheTieGoAndFlushOnesStay) {
    const Mesh slab = makeBox({2, 0.2f, 2});
    const Mesh quad = makeBox({0.5f, 1e-3f, 0.5f});
    struct Case { const char* name; float depth; bool kept; };
    // The quad's top face, at this depth under the slab's top.
    const Case cases[] = {{"flush with the top", 0.0f, true}, {"a tie's width under", 1e-3f, true},
                          {"buried", 0.02f, false}};
    for (const Case& c : cases) {
        const Mesh in = merge({{slab, at({0, 0, 0})}, {quad, at({0, 0.1f - c.depth - 5e-4f, 0})}});
        const Mesh out = seenFromViewsAbove(in, {});
        const auto quadTop = [](const glm::vec3& p, const glm::vec3& n) { return n.y > 0 && p.x > -0.3f && p.x < 0.3f && p.z > -0.3f && p.z < 0.3f; };
        std::size_t n = 0;
        for (std::size_t t = 0; t < out.indices.size(); t += 3) {
            const glm::vec3 a = out.vertices[out.indices[t]].position, b = out.vertices[out.indices[t + 1]].position,
                            d = out.vertices[out.indices[t + 2]].position;
            // The slab's top is two triangles corner to corner; only the quad's lie wholly inside.
            if (quadTop(a, glm::cross(b - a, d - a)) && quadTop(b, {0, 1, 0}) && quadTop(d, {0, 1, 0})) ++n;
        }
        EXPECT_EQ(n, c.kept ? 2u : 0u) << c.name;
    }
}

TEST(AboveViews, AFaceUnderABackFaceStays) {
    // A wide lid facing down over a box: from above the renderer culls it, and the box's top shows.
    Mesh lid({{{-3, 1, -3}, {0, -1, 0}}, {{3, 1, -3}, {0, -1, 0}}, {{3, 1, 3}, {0, -1, 0}}, {{-3, 1, 3}, {0, -1, 0}}},
             {0, 1, 2, 0, 2, 3});
    const Mesh box = makeBox({0.4f, 0.4f, 0.4f});
    const Mesh out = seenFromViewsAbove(merge({{lid, at({0, 0, 0})}, {box, at({0, 0.2f, 0})}}), {});
    EXPECT_EQ(countWhere(out, onTheBoxTop), 2u);
    EXPECT_EQ(countWhere(out, facingDown), 0u) << "the lid, turned away from every eye, goes";
}

TEST(AboveViews, AnEmptyMeshStaysEmptyAndATinyFaceInTheOpenStays) {
    EXPECT_TRUE(seenFromViewsAbove(Mesh{}, {}).empty());
    const Mesh tiny = makeBox({1e-3f, 1e-3f, 1e-3f});
    EXPECT_EQ(seenFromViewsAbove(tiny, {}).triangleCount(), 10u) << "all but its underside";
}

} // namespace
} // namespace engine
