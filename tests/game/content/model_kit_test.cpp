// The parts list's round shapes: caps fanned from a corner cover the same polygon with two
// triangles fewer, wound outwards.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/content/ModelKit.h"

namespace {

using game::content::Axis;
using game::content::PartList;

TEST(PartListRoundShapes, CapsAreCornerFansOverTheWholePolygon) {
    struct Case { const char* name; int segments; bool hex; };
    for (const Case c : {Case{"cylinder of 10", 10, false}, Case{"cylinder of 6", 6, false}, Case{"hex prism", 6, true}}) {
        SCOPED_TRACE(c.name);
        PartList p;
        if (c.hex) p.hex(1.0f, 1.0f, {0, 0, 0}, glm::vec4(1.0f));
        else p.cylinder(1.0f, 1.0f, {0, 0, 0}, glm::vec4(1.0f), Axis::Y, c.segments);
        const auto mesh = p.bake();
        ASSERT_TRUE(mesh->valid());
        const int n = c.segments;
        EXPECT_EQ(mesh->triangleCount(), static_cast<std::size_t>(2 * n + 2 * (n - 2)));
        // Each cap: the regular polygon's area, every triangle facing out of its side.
        float area[2] = {0, 0};
        for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const glm::vec3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position,
                            d = mesh->vertices[mesh->indices[t + 2]].position;
            const glm::vec3 cross = glm::cross(b - a, d - a);
            if (std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.y - d.y) > 1e-6f) continue; // a side
            EXPECT_GT(cross.y * a.y, 0.0f) << "a cap's triangle faces out";
            area[a.y > 0 ? 0 : 1] += 0.5f * glm::length(cross);
        }
        const float polygon = 0.5f * static_cast<float>(n) * std::sin(6.28318530718f / static_cast<float>(n));
        EXPECT_NEAR(area[0], polygon, 1e-4f);
        EXPECT_NEAR(area[1], polygon, 1e-4f);
    }
}

} // namespace
