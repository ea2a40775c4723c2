// The autopilot: its map of the floor, its picture of the chain, its planner, and its driving of
// the real game (headless, fixed seeds).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/ArenaMap.h"
#include "app/AutopilotTrial.h"
#include "app/ChainTrail.h"
#include "app/DrivePlanner.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/desktop/StandInAdService.h"
#include "game/flow/GameCore.h"
#include "game/platform/gdprshowing.h"
#include "game/vehicles/PlayerController.h"

namespace {

using app::ArenaMap;
using app::ChainTrail;
using app::DrivePlanner;
using app::Steer;

constexpr float kPi = 3.14159265f;

std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           ("quorvane-autopilot-" + std::string(info->test_suite_name()) + "-" + info->name());
}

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
    app::DriveSituation situation;
    app::DriveModel model;
    Scene() {
        arena.addFloor({-9, -9}, {9, 9});
        arena.finish();
        situation.arena = &arena;
        situation.chain = &chain;
    }
    app::DriveTarget target(glm::vec2 at) {
        app::DriveTarget t;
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
    app::DriveModel model; // car 0.9 x 1.5
    app::DriveTarget t;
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
    app::DriveModel model;
    const app::DriveState car{{0, 0}, 0};
    EXPECT_NEAR(DrivePlanner::eta(model, car, {0, 4}), 1.0f, 1e-4f);
    EXPECT_NEAR(DrivePlanner::eta(model, car, {4, 0}), 4.0f / 4 + (kPi / 2) / 2.8f, 1e-3f);
    // Just to the side is inside the circle the car turns on: it has to swing out first.
    EXPECT_GT(DrivePlanner::eta(model, car, {1, 0}), DrivePlanner::eta(model, car, {4, 0}));
}

// ---------------------------------------------------------------- in the game

class AutopilotGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(testFolder());
        app::Options o;
        o.headless = true;
        o.autopilot = true;
        o.seed = 5;
        o.dataDir = testFolder().string();
        o.logToStderr = false;
        session = std::make_unique<app::Session>(o);
    }
    void TearDown() override {
        session.reset();
        std::filesystem::remove_all(testFolder());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->step(1.0f / 80.0f);
    }
    game::PlayerController& player() {
        return *session->world().find("Player")->getComponent<game::PlayerController>();
    }
    std::unique_ptr<app::Session> session;
};

TEST_F(AutopilotGame, TapsThroughTheScreensLikeAPlayer) {
    frames(300);
    auto* core = game::GameCore::instance.get();
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->pnl_start->activeSelf()) << "play was tapped";
    EXPECT_FALSE(core->pnl_how_to_play->activeSelf()) << "the hint was dismissed";
    EXPECT_GT(player().current_forward_force, 0) << "the car drives";
    auto& ads = dynamic_cast<engine::StandInAdService&>(session->world().ads());
    EXPECT_EQ(ads.consent(), false) << "the consent question was answered (not personalised)";
}

TEST_F(AutopilotGame, SteersThroughTheCarsOwnTurnsAndLetsGoWhenSwitchedOff) {
    bool turned = false;
    for (int i = 0; i < 1200 && !turned; ++i) {
        frames(1);
        turned = player().turn_left || player().turn_right;
    }
    ASSERT_TRUE(turned);
    session->autopilot().setEnabled(false);
    frames(1);
    EXPECT_FALSE(player().turn_left);
    EXPECT_FALSE(player().turn_right);
    const auto plans = session->autopilot().plans();
    frames(40);
    EXPECT_EQ(session->autopilot().plans(), plans) << "off means off";
}

TEST_F(AutopilotGame, RestartsAfterAGameOver) {
    // Drive the car off the floor by hand: the autopilot is off until the crash.
    session->autopilot().setEnabled(false);
    frames(40);
    auto* core = game::GameCore::instance.get();
    core->GameReady();
    core->GameStart();
    // The first launch's consent question holds the round until it is answered.
    frames(60);
    session->world().findComponent<game::gdprshowing>()->nonpersonalized();
    for (int i = 0; i < 1200 && !core->gameover; ++i) frames(1);
    ASSERT_TRUE(core->gameover);
    const auto loads = session->world().sceneLoads();
    session->autopilot().setEnabled(true);
    for (int i = 0; i < 800 && session->world().sceneLoads() == loads; ++i) frames(1);
    EXPECT_GT(session->world().sceneLoads(), loads) << "play again was tapped";
}

// A short look at how well it plays; `quorvane --autopilot-trial 20` makes the full measurement.
TEST(AutopilotTrial, CollectsCarsSteadilyInShortRounds) {
    const auto folder = testFolder();
    const auto result = app::runAutopilotTrial(1, 3, 1600, folder);
    ASSERT_EQ(result.rounds.size(), 3u);
    for (const auto& r : result.rounds) EXPECT_FALSE(r.crashed) << "seed " << r.seed << " crashed within 20 s";
    EXPECT_GE(result.median, 6) << app::describeTrial(result);
    std::filesystem::remove_all(folder);
}

} // namespace
