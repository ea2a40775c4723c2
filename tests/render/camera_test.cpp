// Camera maths: the left-handed view (+x right, +y up, +z into the picture) and bad settings.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Normalised device coordinates of a world point.
glm::vec3 ndc(const CameraPose& pose, const glm::vec3& p) {
    const glm::mat4 m = Camera::projectionFor(Camera::sanitise(60, 0.1f, 100), 1.0f) * Camera::viewMatrixFor(pose);
    const glm::vec4 clip = m * glm::vec4(p, 1.0f);
    // The perspective divide needs a w that is not zero, and it hides the sign of w; a point
    // behind the camera therefore has to be tested on the clip coordinates.
    return glm::vec3(clip) / clip.w;
}

struct PoseCase {
    const char* name;
    CameraPose pose;
};

class CameraView : public ::testing::TestWithParam<PoseCase> {};

TEST_P(CameraView, OwnAxesMapToRightUpAndIntoThePicture) {
    const CameraPose& pose = GetParam().pose;
    const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = pose.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = pose.rotation * glm::vec3(0, 1, 0);
    // Ten units ahead lies between the near plane at 0.1 and the far plane at 100, so the point
    // must land in the middle with a depth strictly inside -1 to 1.
    const glm::vec3 ahead = pose.position + forward * 10.0f;

    const glm::vec3 centre = ndc(pose, ahead);
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    // At distance 10 a 60 degree view is 5.77 units to each side, so one unit sideways lands at
    // about 0.17. The limit of 0.05 checks the direction with room to spare.
    EXPECT_GT(ndc(pose, ahead + right).x, 0.05f);
    EXPECT_LT(ndc(pose, ahead - right).x, -0.05f);
    EXPECT_GT(ndc(pose, ahead + up).y, 0.05f);
    EXPECT_NEAR(ndc(pose, ahead + right).y, 0, 1e-4f);
    // Nearer points have smaller depth.
    EXPECT_LT(ndc(pose, pose.position + forward * 2.0f).z, centre.z);
    // Behind the camera: w is negative, so GL clips it.
    const glm::mat4 m = Camera::projectionFor(Camera::sanitise(60, 0.1f, 100), 1.0f) * Camera::viewMatrixFor(pose);
    EXPECT_LT((m * glm::vec4(pose.position - forward * 5.0f, 1.0f)).w, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraView,
    ::testing::Values(PoseCase{"Identity", {}},
                      PoseCase{"Moved", {{3, -2, 7}, glm::quat(1, 0, 0, 0)}},
                      PoseCase{"TurnedRight", {{0, 0, 0}, eulerDegrees({0, 90, 0})}},
                      PoseCase{"LookingDown", {{0, 10, 0}, eulerDegrees({90, 0, 0})}},
                      PoseCase{"Tilted", {{1, 5, -8}, eulerDegrees({35, -120, 10})}}),
    [](const auto& info) { return std::string(info.param.name); });

// A positive turn about y takes +z towards +x: a camera turned 90 degrees looks along +x, and
// what lies at world -z is on its right.
TEST(CameraView, TurnedCameraSeesWorldMinusZOnItsRight) {
    const CameraPose pose{{0, 0, 0}, eulerDegrees({0, 90, 0})};
    EXPECT_NEAR(ndc(pose, {10, 0, 0}).x, 0, 1e-4f);
    EXPECT_GT(ndc(pose, {10, 0, -2}).x, 0.05f);
}

TEST(CameraSettings, OutOfRangeValuesAreReplaced) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row gives the three inputs and the projection expected from them. Good values pass
    // unchanged and leave corrected false; one bad value sets it and is replaced, while good ones
    // beside it stay. A field of view of 179 is kept and 180 is not. With near at 2, a far plane
    // of 2 or NaN becomes 2000.
    struct Case { float fov, nearPlane, farPlane; Projection expected; };
    const Case cases[] = {
        {60, 0.1f, 500, {60, 0.1f, 500, false}},
        {179, 0.5f, 0.6f, {179, 0.5f, 0.6f, false}},
        {0, 0.1f, 500, {60, 0.1f, 500, true}},
        {180, 0.1f, 500, {60, 0.1f, 500, true}},
        {nan, 0.1f, 500, {60, 0.1f, 500, true}},
        {60, 0, 500, {60, 0.1f, 500, true}},
        {60, -1, 500, {60, 0.1f, 500, true}},
        {60, 2, 2, {60, 2, 2000, true}},
        {60, 2, nan, {60, 2, 2000, true}},
    };
    for (const Case& c : cases) {
        // Names the inputs in a failure message, since the rows share the same checks.
        SCOPED_TRACE(std::to_string(c.fov) + " " + std::to_string(c.nearPlane) + " " + std::to_string(c.farPlane));
        const Projection p = Camera::sanitise(c.fov, c.nearPlane, c.farPlane);
        EXPECT_FLOAT_EQ(p.fieldOfView, c.expected.fieldOfView);
        EXPECT_FLOAT_EQ(p.nearPlane, c.expected.nearPlane);
        EXPECT_FLOAT_EQ(p.farPlane, c.expected.farPlane);
        EXPECT_EQ(p.corrected, c.expected.corrected);
    }
    // A bad aspect must not poison the matrix.
    const glm::mat4 m = Camera::projectionFor(Camera::sanitise(60, 0.1f, 100), 0);
    // An aspect of 0 would put a division by zero into the matrix, so each of the 16 elements is
    // checked for infinity and NaN.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(m[c][k]));
}

TEST(CameraSettings, ABadCameraIsLoggedOnceNotEveryFrame) {
    World world;
    world.log().setEchoToStderr(false);
    Camera& camera = world.createObject("Main Camera").addComponent<Camera>();
    camera.fieldOfView = -3;
    // Five calls with the same bad field of view stand in for five frames and must add one warning
    // between them. Its text has to name the object, so that the camera can be found in the scene.
    for (int i = 0; i < 5; ++i) camera.projectionMatrix(1.5f);
    EXPECT_EQ(world.log().warningCount(), 1u);
    EXPECT_NE(world.log().lines().back().find("Main Camera"), std::string::npos);
}

} // namespace
} // namespace engine
