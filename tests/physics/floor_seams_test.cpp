// A car-sized box driven over a floor laid from separate tiles must never catch on their seams,
// least of all where four tiles meet.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

// Drives like the player's car: every step the whole velocity is replaced by the heading times
// the speed and the turn rate is cleared.
class Driver : public engine::Component {
public:
    float speed = 4;
    float turn = 0;

protected:
    void physicsStep() override {
        auto* rb = object().getComponent<engine::RigidBody>();
        rb->setVelocity(object().forward() * speed);
        rb->setAngularVelocity(glm::vec3(0, turn, 0));
    }
};

TEST(FloorSeams, ACarDrivenOverTileCornersNeverStalls) {
    int passes = 0, stalls = 0;
    // Headings through the corner where four tiles meet, and starting offsets around it.
    for (float turn : {0.0f, 1.4f, -2.8f})
    for (float angle = 0; angle < 360; angle += 7.5f) {
        for (float offset = -0.6f; offset <= 0.6f; offset += 0.15f) {
            engine::World w;
            w.log().setEchoToStderr(false);
            w.addSystem(std::make_unique<engine::PhysicsWorld>());
            for (int x = -2; x <= 2; ++x)
                for (int z = -2; z <= 2; ++z) {
                    auto& tile = w.createObject("tile");
                    tile.setPosition({2.0f * x, -0.25f, 2.0f * z});
                    tile.addComponent<engine::BoxCollider>(glm::vec3(2, 0.5f, 2));
                }
            const float a = glm::radians(angle);
            const glm::vec3 heading(std::sin(a), 0, std::cos(a));
            const glm::vec3 side(heading.z, 0, -heading.x);
            auto& car = w.createObject("car");
            // Start 2.5 units before the corner at (1, 0, 1), shifted sideways.
            car.setPosition(glm::vec3(1, 0, 1) - heading * 2.5f + side * offset);
            car.setRotation(glm::angleAxis(a, glm::vec3(0, 1, 0)));
            car.addComponent<engine::RigidBody>();
            car.addComponent<engine::BoxCollider>(glm::vec3(0.9f, 0.7f, 1.5f), glm::vec3(0, 0.35f, 0));
            car.addComponent<Driver>().turn = turn;
            // Distance driven, step by step: a stalled step moves (almost) nothing.
            float travelled = 0;
            glm::vec3 last = car.position();
            for (int i = 0; i < 60; ++i) { // 1.2 s: 4.8 units, over the corner
                w.runFrame(0.02f);
                const glm::vec3 d = car.position() - last;
                travelled += std::sqrt(d.x * d.x + d.z * d.z);
                last = car.position();
            }
            ++passes;
            if (travelled < 4.8f * 0.95f) ++stalls;
            EXPECT_NEAR(car.position().y, 0.0f, 0.05f) << angle << " " << offset;
        }
    }
    EXPECT_EQ(stalls, 0) << "of " << passes << " passes";
}

} // namespace
