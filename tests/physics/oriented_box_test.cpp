// The exact box overlap test behind trigger contacts.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/OrientedBox.h"

using engine::OrientedBox;

namespace {

OrientedBox makeBox(const glm::vec3& centre, const glm::vec3& halfSize, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    OrientedBox b;
    b.centre = centre;
    b.axes = glm::mat3_cast(rotation);
    b.halfSize = halfSize;
    return b;
}

glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

struct BoxCase {
    const char* name;
    OrientedBox a;
    OrientedBox b;
    bool overlap;
};

class BoxOverlap : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOverlap, MatchesTheGeometryBothWaysRound) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(c.a.overlaps(c.b), c.overlap);
    EXPECT_EQ(c.b.overlaps(c.a), c.overlap);
}

const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
const glm::vec3 kHalf(1.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlap,
    ::testing::Values(
        BoxCase{"Inside", makeBox({0, 0, 0}, {3, 3, 3}), makeBox({0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}), true},
        BoxCase{"ApartAlongX", makeBox({0, 0, 0}, kHalf), makeBox({2.1f, 0, 0}, kHalf), false},
        BoxCase{"FacesTouchingOnly", makeBox({0, 0, 0}, kHalf), makeBox({2, 0, 0}, kHalf), false},
        BoxCase{"FacesJustCrossing", makeBox({0, 0, 0}, kHalf), makeBox({1.99f, 0, 0}, kHalf), true},
        // A box turned 45 degrees about y: its bounds reach 1.41 along x and z, the box itself
        // only along the diagonals.
        BoxCase{"InTurnedBoxBoundsOnly", makeBox({0, 0, 0}, kHalf, about(kY, 45)),
                makeBox({1.3f, 0, 1.3f}, {0.2f, 0.2f, 0.2f}), false},
        BoxCase{"InTurnedBox", makeBox({0, 0, 0}, kHalf, about(kY, 45)), makeBox({0.7f, 0, 0.7f}, {0.2f, 0.2f, 0.2f}),
                true},
        BoxCase{"TurnedBoxCornerIntoFace", makeBox({0, 0, 0}, kHalf), makeBox({2.3f, 0, 0}, kHalf, about(kY, 45)), true},
        BoxCase{"TurnedBoxCornerShortOfFace", makeBox({0, 0, 0}, kHalf), makeBox({2.5f, 0, 0}, kHalf, about(kY, 45)),
                false},
        // Two tilted cubes along the main diagonal: past 2.78 apart only an axis across one edge
        // of each separates them, which the face axes alone would miss.
        BoxCase{"EdgesCrossing", makeBox({0, 0, 0}, kHalf, about(kX, 45)), makeBox({1.5f, 1.5f, 1.5f}, kHalf, about(kY, 45)),
                true},
        BoxCase{"EdgesApart", makeBox({0, 0, 0}, kHalf, about(kX, 45)), makeBox({1.7f, 1.7f, 1.7f}, kHalf, about(kY, 45)),
                false},
        // Parallel edges give zero cross products; they must not be mistaken for separation.
        BoxCase{"ParallelEdgesTurnedAboutTheSameAxis", makeBox({0, 0, 0}, kHalf, about(kZ, 30)),
                makeBox({0.5f, 0.5f, 0}, kHalf, about(kZ, 75)), true},
        BoxCase{"FlatBoxThroughABox", makeBox({0, 0, 0}, kHalf), makeBox({0, 0.5f, 0}, {5, 0, 5}), true}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
