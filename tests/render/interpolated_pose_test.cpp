// Moving bodies are drawn between their last two stepped poses, never ahead of the latest.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// Moves its object one unit along x and turns it 10 degrees in every physics step.
class Stepper : public Component {
protected:
    void physicsStep() override {
        object().setPosition(object().position() + glm::vec3(1, 0, 0));
        object().turn({0, 1, 0}, 10);
    }
};

TEST(InterpolatedPose, DrawnBetweenTheLastTwoStepsNeverAhead) {
    World world;
    world.log().setEchoToStderr(false);
    auto& car = world.createObject("car");
    auto& pose = car.addComponent<InterpolatedPose>(); // before the mover
    car.addComponent<Stepper>();
    auto& part = world.createObject("part", &car);
    part.setLocalPosition({0, 0, 2});
    part.addComponent<MeshRenderer>(std::make_shared<Mesh>(makeBox({1, 1, 1})));

    // Frames of 1/80 s against steps of 1/50 s: 0, 1 or 2 steps a frame.
    float lastDrawn = 0;
    int checked = 0;
    for (int frame = 0; frame < 40; ++frame) {
        world.runFrame(1.0f / 80.0f);
        const float latest = car.position().x;
        const float f = world.time().stepFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        const float drawn = pose.drawnPosition(f).x;
        if (latest >= 1) {
            // Between the step before the latest and the latest, by the fraction.
            EXPECT_GE(drawn, latest - 1 - 1e-4f) << frame;
            EXPECT_LE(drawn, latest + 1e-4f) << "never ahead of the latest step, frame " << frame;
            EXPECT_NEAR(drawn, latest - 1 + f, 1e-4f) << frame;
            ++checked;
        }
        // The drawn motion goes forward every frame, unlike the stepped one.
        if (frame > 2) {
            EXPECT_GT(drawn, lastDrawn) << frame;
        }
        lastDrawn = drawn;
    }
    EXPECT_GT(checked, 30);

    // The queue draws the part where its body is drawn: turned and moved with it.
    RenderQueue queue;
    queue.build(world, {0, 0, 0});
    ASSERT_EQ(queue.instances().size(), 1u);
    const float f = world.time().stepFraction();
    const glm::mat4 expected = pose.drawnMatrix(f) * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 2));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(queue.instances()[0].model[c][r], expected[c][r], 1e-4f);
    // Its drawn heading lies between the last two stepped headings.
    const glm::vec3 fwd = glm::vec3(pose.drawnMatrix(f) * glm::vec4(0, 0, 1, 0));
    const glm::vec3 now = car.forward();
    const float behind = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(fwd), now), -1.0f, 1.0f)));
    EXPECT_NEAR(behind, 10 * (1 - f), 0.05f);
}

TEST(InterpolatedPose, AFollowerTakesItsLeadersBlendAlongItsAxesAndAStillObjectStaysPut) {
    World world;
    world.log().setEchoToStderr(false);
    auto& car = world.createObject("car");
    auto& lead = car.addComponent<InterpolatedPose>();
    car.addComponent<Stepper>();
    auto& cam = world.createObject("camera");
    cam.addComponent<Camera>();
    auto& follow = cam.addComponent<InterpolatedPose>();
    follow.leader = &lead;
    follow.leader_axes = {1, 0, 1};
    auto& still = world.createObject("still");
    still.setPosition({3, 4, 5});
    auto& stillPose = still.addComponent<InterpolatedPose>();
    for (int frame = 0; frame < 7; ++frame) {
        world.runFrame(1.0f / 80.0f);
        cam.setPosition(car.position() + glm::vec3(0, 10, -5)); // as a camera behind the car does
    }
    const float f = world.time().stepFraction();
    ASSERT_GT(f, 0.0f);
    const glm::vec3 lag = lead.drawnPosition(f) - car.position();
    EXPECT_NEAR(cam.getComponent<Camera>()->drawnPose(f).position.x, cam.position().x + lag.x, 1e-4f);
    EXPECT_NEAR(cam.getComponent<Camera>()->drawnPose(f).position.y, cam.position().y, 1e-6f);
    EXPECT_EQ(stillPose.drawnPosition(f), glm::vec3(3, 4, 5));
    const glm::mat4 c = InterpolatedPose::correctionFor(still, f);
    EXPECT_NEAR(c[3].x, 0, 1e-5f);
}

} // namespace
} // namespace engine
