// The autopilot's parts on their own: its map of the floor, its picture of the chain, its planner.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/ArenaMap.h"
#include "autopilot/ChainTrail.h"
#include "autopilot/DrivePlanner.h"

namespace {

using autopilot::ArenaMap;
using autopilot::ChainTrail;
using autopilot::DrivePlanner;
using autopilot::Steer;

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- the floor

TEST(ArenaMap, ClearanceIsTheDistanceToTheFloorsEnd) {
    ArenaMap map;
    map.addFloor({-4, -4}, {4, 4});
    map.addFloor({4, -1}, {6, 1}); // a tongue sticking out on the right
    map.finish();
    struct Case { glm::vec2 at; float clearance; };
    const Case cases[] = {
        {{0, 0}, 3.0f},       // capped
        {{3, 0}, 1.41f},      // the tongue carries on to the right: the nearest end is its corner
        {{0, 3.5f}, 0.5f},
        {{5, 0}, 1.0f},       // in the tongue, 1 from either side
        {{4.5f, 3}, 0.0f},    // off the floor
        {{-9.9f, 0}, 0.0f},
        {{40, 40}, 0.0f},     // off the map
    };
    for (const auto& c : cases)
        EXPECT_NEAR(map.clearance(c.at), c.clearance, 0.1f) << c.at.x << ", " << c.at.y;
}

// ---------------------------------------------------------------- the chain

// A path along +x at z = 0, one sample every 0.08 units (4 units a second, 50 steps a second).
ChainTrail straightPath(int samples) {
    ChainTrail trail;
    for (int i = 0; i < samples; ++i) trail.add({-8.0f + 0.08f * static_cast<float>(i), 0});
    return trail;
}

TEST(ChainTrail, ThePathIsChainOnlyBetweenTheFirstAndTheLastCar) {
    // 200 samples driven; a chain of 3 cars, 25 samples apart, covering the samples from
    // j - 3 * 25 - tail to j - 25 when the player is at sample j. The point is the path at sample
    // 100; the path is within the hit radius of it from sample ~86 to ~116.
    const ChainTrail trail = straightPath(200);
    const glm::vec2 p = trail.position(100);
    struct Case { std::int64_t j; bool hit; const char* why; };
    const Case cases[] = {
        {105, false, "the first car has not got there yet"},
        {126, true, "the first car is there"},
        {170, true, "the last car is there"},
        {205, false, "the last car has gone (the player drove on without sampling)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trail.closeness(p, c.j, 3, 25) == ChainTrail::Closeness::Hit, c.hit) << c.why << " (j = " << c.j << ")";
    EXPECT_EQ(trail.closeness(p, 150, 0, 25), ChainTrail::Closeness::Clear) << "no chain, nothing to hit";
}

TEST(ChainTrail, RadiiAroundThePath) {
    const ChainTrail trail = straightPath(200);
    const std::int64_t j = 150; // the path from sample 75 to 125 is chain: x from -2 to 2
    EXPECT_EQ(trail.closeness({0, 1.0f}, j, 3, 25), ChainTrail::Closeness::Hit);
    EXPECT_EQ(trail.closeness({0, 1.6f}, j, 3, 25), ChainTrail::Closeness::Near);
    EXPECT_EQ(trail.closeness({0, 2.5f}, j, 3, 25), ChainTrail::Closeness::Clear);
}

TEST(ChainTrail, AnOlderPassageIsNotHiddenByARecentOne) {
    // The path crosses the point (0, 0.1) at samples ~12..42, goes far away, and crosses it again
    // at samples ~130..146, so recently that the first car has not got there yet (j = 150).
    ChainTrail trail;
    for (int i = 0; i < 50; ++i) trail.add({-2.0f + 0.08f * static_cast<float>(i), 0});
    for (int i = 50; i < 130; ++i) trail.add({8, 8});
    for (int i = 130; i < 150; ++i) trail.add({-1.0f + 0.08f * static_cast<float>(i - 130), 0.3f});
    // Six cars reach back to the first passage: the place is taken.
    EXPECT_EQ(trail.closeness({0, 0.1f}, 150, 6, 25), ChainTrail::Closeness::Hit);
    // Two cars cover neither passage.
    EXPECT_EQ(trail.closeness({0, 0.1f}, 150, 2, 25), ChainTrail::Closeness::Clear);
}

// ---------------------------------------------------------------- the planner

struct Scene {
    ArenaMap arena;
    ChainTrail chain;
    autopilot::DriveSituation situation;
    autopilot::DriveModel model;
    Scene() {
        arena.addFloor({-9, -9}, {9, 9});
        arena.finish();
        situation.arena = &arena;
        situation.chain = &chain;
    }
    autopilot::DriveTarget target(glm::vec2 at) {
        autopilot::DriveTarget t;
        t.position = at;
        t.value = 100;
        t.chainChange = 1;
        return t;
    }
};

TEST(DrivePlanner, SteersTowardsTheGoal) {
    struct Case { glm::vec2 goal; Steer expected; };
    const Case cases[] = {{{0, 6}, Steer::Straight}, {{4, 4}, Steer::Right}, {{-4, 4}, Steer::Left},
                          {{3, -3}, Steer::Right}, {{-3, -3}, Steer::Left}};
    for (const auto& c : cases) {
        Scene s;
        s.situation.targets = {s.target(c.goal)};
        DrivePlanner planner;
        EXPECT_EQ(planner.plan(s.model, {{0, 0}, 0}, s.situation), c.expected) << c.goal.x << ", " << c.goal.y;
        EXPECT_TRUE(planner.lastPlanSafe());
    }
}

TEST(DrivePlanner, TurnsAwayFromTheEdgeEvenWithTheGoalBeyondIt) {
    Scene s;
    s.situation.targets = {s.target({0, 20})}; // unreachable, straight ahead behind the edge
    DrivePlanner planner;
    // 2.5 units before the edge, heading at it: a turn must start now (turning circle 1.43).
    const Steer steer = planner.plan(s.model, {{0, 6.5f}, 0}, s.situation);
    EXPECT_NE(steer, Steer::Straight);
    EXPECT_TRUE(planner.lastPlanSafe());
}

TEST(DrivePlanner, DoesNotCrossItsOwnChain) {
    // The car drove along z = 2 from x = -8 to 8 and came round; it is now at (-2, -0.2) facing
    // +z with 8 cars behind it, which cover the line from x = -4 onwards. The goal lies beyond it.
    Scene s;
    for (int i = 0; i < 200; ++i) s.chain.add({-8.0f + 0.08f * static_cast<float>(i), 2.0f});
    s.situation.sample = s.chain.samples() + 60; // a short way further on, out of the line's reach
    s.situation.chainLength = 8;
    s.situation.targets = {s.target({-2, 5})};
    DrivePlanner planner;
    // Left, where the tail is leaving; right and straight run into the line.
    EXPECT_EQ(planner.plan(s.model, {{-2, -0.2f}, 0}, s.situation), Steer::Left);
}

TEST(DrivePlanner, ReportsWhenNoWayIsSafe) {
    Scene s;
    ArenaMap tiny; // one tile of floor: nowhere to go
    tiny.addFloor({-1, -1}, {1, 1});
    tiny.finish();
    s.situation.arena = &tiny;
    DrivePlanner planner;
    planner.plan(s.model, {{0, 0}, 0}, s.situation);
    EXPECT_FALSE(planner.lastPlanSafe());
    EXPECT_GT(planner.lastLeaves(), 0);
}

TEST(DrivePlanner, TouchesOnlyWhenTheBoxesOverlap) {
    autopilot::DriveModel model; // car 0.9 x 1.5
    autopilot::DriveTarget t;
    t.halfSize = {0.4f, 0.65f};
    struct Case { glm::vec2 at; float heading; bool touches; };
    const Case cases[] = {
        {{0.80f, 0}, 0, true},            // side by side, 0.05 overlap
        {{0.90f, 0}, 0, false},           // side by side, 0.05 apart
        {{0, 1.35f}, 0, true},            // nose to tail
        {{0, 1.45f}, 0, false},
        {{1.0f, 1.0f}, kPi / 4, true},    // turned: its corner reaches into the car's corner
        {{1.4f, 1.4f}, kPi / 4, false},
    };
    for (const auto& c : cases) {
        t.position = c.at;
        t.heading = c.heading;
        EXPECT_EQ(DrivePlanner::touches(model, {0, 0}, {0, 1}, t), c.touches) << c.at.x << ", " << c.at.y;
    }
}

TEST(DrivePlanner, EtaCountsTheTurnAndPointsInsideTheTurningCircle) {
    autopilot::DriveModel model;
    const autopilot::DriveState car{{0, 0}, 0};
    EXPECT_NEAR(DrivePlanner::eta(model, car, {0, 4}), 1.0f, 1e-4f);
    EXPECT_NEAR(DrivePlanner::eta(model, car, {4, 0}), 4.0f / 4 + (kPi / 2) / 2.8f, 1e-3f);
    // Just to the side is inside the circle the car turns on: it has to swing out first.
    EXPECT_GT(DrivePlanner::eta(model, car, {1, 0}), DrivePlanner::eta(model, car, {4, 0}));
}

} // namespace
