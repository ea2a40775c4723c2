// The autopilot driving the real game (headless, fixed seeds). Its map of the floor, its picture
// of the chain and its planner are tested in tests/autopilot.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/desktop/AutopilotTrial.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "HeadlessOptions.h"
#include "engine/core/World.h"
#include "engine/desktop/StandInAdService.h"
#include "game/flow/GameCore.h"
#include "game/platform/gdprshowing.h"
#include "game/vehicles/PlayerController.h"

namespace {

// The path holds the suite, the test name and the process id, so tests running at the same time in
// separate processes keep apart. Within one test it is the same on each call, which lets SetUp and
// TearDown agree on it. Call it only while a test runs, since gtest has no current test otherwise.
std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           ("quorvane-autopilot-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
}

// ---------------------------------------------------------------- in the game

class AutopilotGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the launch as well as after it: a process id can recur, and saved data
        // left by an earlier run would change what this launch finds.
        std::filesystem::remove_all(testFolder());
        app::Options o;
        o.headless = true;
        o.autopilot = true;
        o.seed = 5;
        o.dataDir = testFolder().string();
        o.logToStderr = false;
        session = openShell(o);
    }
    void TearDown() override {
        // The shell goes first, so it is already closed when its data folder is deleted.
        session.reset();
        std::filesystem::remove_all(testFolder());
    }
    void frames(int n) {
        // 80 steps make one second of game time, so frames(300) is 3.75 s and a limit of 1200
        // frames is 15 s.
        for (int i = 0; i < n; ++i) session->step(1.0f / 80.0f);
    }
    // Looks the car up afresh on each call, so no test holds a reference across a scene load. The
    // scene must contain "Player" with its controller.
    game::PlayerController& player() {
        return *session->world().find("Player")->getComponent<game::PlayerController>();
    }
    std::unique_ptr<app::AppShell> session;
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
    // One frame per check, so that a short turn is not stepped over. The limit ends a run that
    // never turns, and the assertion below reports it.
    for (int i = 0; i < 1200 && !turned; ++i) {
        frames(1);
        turned = player().turn_left || player().turn_right;
    }
    ASSERT_TRUE(turned);
    session->autopilot().setEnabled(false);
    frames(1);
    EXPECT_FALSE(player().turn_left);
    EXPECT_FALSE(player().turn_right);
    // Counted after the switch-off frame, so the 40 frames that follow must add no plan at all.
    const auto plans = session->autopilot().plans();
    frames(40);
    EXPECT_EQ(session->autopilot().plans(), plans) << "off means off";
}

TEST_F(AutopilotGame, RestartsAfterAGameOver) {
    // Drive the car off the floor by hand: the autopilot is off until the crash.
    session->autopilot().setEnabled(false);
    frames(40);
    auto* core = game::GameCore::instance.get();
    // With the autopilot off nobody taps play, so the test makes the start calls itself.
    core->GameReady();
    core->GameStart();
    // The first launch's consent question holds the round until it is answered.
    frames(60);
    session->world().findComponent<game::gdprshowing>()->nonpersonalized();
    for (int i = 0; i < 1200 && !core->gameover; ++i) frames(1);
    ASSERT_TRUE(core->gameover);
    // Read before the autopilot is back on, so the reload it causes cannot slip into the starting
    // count.
    const auto loads = session->world().sceneLoads();
    session->autopilot().setEnabled(true);
    for (int i = 0; i < 800 && session->world().sceneLoads() == loads; ++i) frames(1);
    EXPECT_GT(session->world().sceneLoads(), loads) << "play again was tapped";
}

// A short look at how well it plays; `quorvane --autopilot-trial 20` makes the full measurement.
TEST(AutopilotTrial, CollectsCarsSteadilyInShortRounds) {
    const auto folder = testFolder();
    // 1600 frames at 80 a second are the 20 s named in the crash message.
    const auto result = app::runAutopilotTrial(1, 3, 1600, folder);
    ASSERT_EQ(result.rounds.size(), 3u);
    for (const auto& r : result.rounds) EXPECT_FALSE(r.crashed) << "seed " << r.seed << " crashed within 20 s";
    EXPECT_GE(result.median, 6) << app::describeTrial(result);
    std::filesystem::remove_all(folder);
}

} // namespace
