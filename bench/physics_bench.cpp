// One physics step of a busy arena: 81 static floor tiles (9 x 9, 2 units each), 100 loose
// trigger boxes moved by code every step, and one dynamic car driving over the tiles.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kTriggers = 100;

// Where loose box k is at time t: on one of several circles over the arena, each at its own speed.
glm::vec3 loosePosition(int k, float t) {
    const float radius = 1.0f + static_cast<float>(k % 7);
    const float speed = 0.3f + 0.05f * static_cast<float>(k % 5);
    const float angle = glm::two_pi<float>() * static_cast<float>(k) / kTriggers + speed * t;
    return {radius * std::sin(angle), 0.5f, radius * std::cos(angle)};
}

void BM_PhysicsStep(benchmark::State& state) {
    World world;
    world.log().setEchoToStderr(false);
    auto& physics = world.addSystem(std::make_unique<PhysicsWorld>());

    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            SceneObject& tile = world.createObject("tile");
            tile.setPosition({2.0f * i - 8.0f, -0.5f, 2.0f * j - 8.0f});
            tile.addComponent<BoxCollider>(glm::vec3(2, 1, 2));
        }
    std::vector<SceneObject*> loose;
    for (int k = 0; k < kTriggers; ++k) {
        SceneObject& o = world.createObject("loose");
        o.setPosition(loosePosition(k, 0));
        o.addComponent<BoxCollider>(glm::vec3(0.8f, 0.8f, 1.6f), glm::vec3(0.0f), true);
        loose.push_back(&o);
    }
    SceneObject& car = world.createObject("car");
    car.setPosition({0, 0.3f, -5});
    car.addComponent<BoxCollider>(glm::vec3(0.8f, 0.5f, 1.6f));
    auto& body = car.addComponent<RigidBody>();

    float t = 0;
    auto drive = [&] {
        t += kStep;
        for (int k = 0; k < kTriggers; ++k) loose[k]->setPosition(loosePosition(k, t));
        // Steer round a circle of radius 5 at 6 units per second, keeping what gravity did.
        const glm::vec3 p = car.position();
        const glm::vec3 tangent = glm::normalize(glm::vec3(-p.z, 0, p.x));
        body.setVelocity(tangent * 6.0f + glm::vec3(0, body.velocity().y, 0));
        world.runFrame(kStep);
    };
    for (int i = 0; i < 50; ++i) drive();  // settle onto the floor

    double overlaps = 0;
    for (auto _ : state) {
        drive();
        overlaps += static_cast<double>(physics.triggerOverlapCount());
    }
    // Average trigger overlaps of the car per step, to show the triggers were really in play.
    state.counters["overlaps"] = benchmark::Counter(overlaps, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
