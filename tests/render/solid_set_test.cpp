// What closed convex solids hide, taken together.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/SolidSet.h"

namespace engine {
namespace {

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Two unit boxes side by side along x, touching at x = 0 (a body and its glass cabin), and a
// third one apart from them at x = 3.
SolidSet twoTouchingAndOneApart() {
    SolidSet s;
    const Mesh box = makeBox({1, 1, 1});
    s.add(box, at({-0.5f, 0, 0}));
    s.add(box, at({0.5f, 0, 0}));
    s.add(box, at({3, 0, 0}));
    return s;
}

TEST(SolidSet, HidesWhatLiesInsideTheSolidsTakenTogether) {
    const SolidSet s = twoTouchingAndOneApart();
    ASSERT_EQ(s.size(), 3u);
    struct Case { const char* name; glm::vec3 a, b, c; bool hidden; };
    const Case cases[] = {
        {"inside one box", {-0.8f, 0, 0}, {-0.2f, 0, 0}, {-0.5f, 0.3f, 0}, true},
        {"across the two touching boxes", {-0.4f, -0.2f, 0}, {0.4f, -0.2f, 0}, {0, 0.4f, 0.2f}, true},
        {"a corner pokes out of the top", {-0.4f, -0.2f, 0}, {0.4f, -0.2f, 0}, {0, 0.7f, 0}, false},
        {"across the gap to the box apart", {0.8f, 0, 0}, {2.8f, 0, 0}, {2, 0.2f, 0}, false},
        {"nowhere near", {10, 0, 0}, {11, 0, 0}, {10, 1, 0}, false},
        // On the top face: facing up it is the top (seen); facing down it lies against it.
        {"on the top face, facing out", {-0.4f, 0.5f, -0.2f}, {0.4f, 0.5f, 0.2f}, {0.4f, 0.5f, -0.2f}, false},
        {"on the top face, facing in", {-0.4f, 0.5f, -0.2f}, {0.4f, 0.5f, -0.2f}, {0.4f, 0.5f, 0.2f}, true},
        // The face between the touching boxes, either way round, is pressed between them.
        {"between the touching boxes", {0, -0.3f, -0.3f}, {0, 0.3f, -0.3f}, {0, 0, 0.3f}, true},
        {"degenerate", {0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(s.hides(c.a, c.b, c.c), c.hidden) << c.name;
    EXPECT_FALSE(SolidSet().hides({0, 0, 0}, {1, 0, 0}, {0, 1, 0})) << "no solids hide nothing";
}

TEST(SolidSet, WithoutHiddenKeepsTheSurfaceAndDropsWhatIsEnclosed) {
    const SolidSet s = twoTouchingAndOneApart();
    // The two touching boxes' own faces, a small box riding inside them across the seam, and a
    // box sticking out of the far one.
    const Mesh unit = makeBox({1, 1, 1});
    const Mesh all = merge({{unit, at({-0.5f, 0, 0}), glm::vec4(1.0f)},
                            {unit, at({0.5f, 0, 0}), glm::vec4(1.0f)},
                            {makeBox({0.6f, 0.4f, 0.4f}), glm::mat4(1.0f), glm::vec4(1.0f)},
                            {makeBox({0.4f, 0.4f, 0.4f}), at({3.5f, 0, 0}), glm::vec4(1.0f)}});
    const Mesh kept = s.withoutHidden(all);
    EXPECT_TRUE(kept.valid());
    // Each touching box loses its face against the other; the rider goes; the box sticking out
    // keeps its five faces outside and loses its -x face, which lies inside the far box.
    EXPECT_EQ(kept.triangleCount(), 2u * 10u + 10u);
    EXPECT_LT(kept.vertices.size(), all.vertices.size());
    // Near the origin only the touching boxes' corners are left, none of the rider's.
    for (const Vertex& v : kept.vertices) {
        if (v.position.x < 2) {
            EXPECT_FLOAT_EQ(std::max(std::abs(v.position.y), std::abs(v.position.z)), 0.5f);
        }
    }
    EXPECT_EQ(SolidSet().withoutHidden(all).triangleCount(), all.triangleCount());
}

} // namespace
} // namespace engine
