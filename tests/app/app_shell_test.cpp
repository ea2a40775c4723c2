// The application shell on a stand-in platform, as a phone runs it: every frame polls the
// window and swaps it; the system's notices save at once, pause the round and rest the sound
// device, and the window's end ends the app.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "HeadlessOptions.h"
#include "TestPlatform.h"
#include "app/AppShell.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/PlayerController.h"

namespace {

namespace fs = std::filesystem;
using Notice = app_test::TestPlatform::SystemNotice;
constexpr float kFrame = 1.0f / 80.0f;

class ResumeProbe : public engine::Component {
public:
    int resumes = 0;

protected:
    void onResume() override { ++resumes; }
};

struct Shell : ::testing::Test {
    fs::path data = fs::temp_directory_path() /
                    ("quorvane-shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "-" + std::to_string(::getpid()));
    std::shared_ptr<app_test::TestPlatform::Record> record;
    std::unique_ptr<app::AppShell> shell;

    void SetUp() override {
        fs::remove_all(data);
        shell = app_test::standInShell(headlessTestOptions(data, 5), &record);
    }
    void TearDown() override {
        shell.reset();
        fs::remove_all(data);
    }
    // One turn of a platform's loop.
    bool frame() {
        if (!shell->pollEvents()) return false;
        shell->step(kFrame);
        return true;
    }
    bool shown(const char* name) {
        const engine::SceneObject* o = shell->world().find(name);
        return o && o->activeInHierarchy();
    }
    engine::AudioBackend& audio() { return shell->world().system<engine::AudioSystem>()->backend(); }
    std::string savedPrefs() const {
        std::ifstream in(data / "prefs.json");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(Shell, EveryFrameOfTheLoopPollsChecksTheContextAndSwaps) {
    ASSERT_TRUE(shell->windowed());
    ASSERT_TRUE(record->request);
    EXPECT_FALSE(record->request->reportFocusLoss) << "the control options let `app pause` stand in for it";
    EXPECT_EQ(record->fontPreparations, 1);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(record->polls, 30);
    EXPECT_EQ(record->contextChecks, 30);
    EXPECT_EQ(record->swaps, 30);
    EXPECT_EQ(shell->world().time().frameCount(), 30u);
    // Short of memory: the world trims what it can make again, and the game goes on.
    record->notices.push_back(Notice::LowMemory);
    ASSERT_TRUE(frame());
    const auto& lines = shell->world().log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Memory: short") != std::string::npos; }));
    record->closed = true;
    EXPECT_FALSE(frame());
    EXPECT_EQ(record->swaps, 31) << "no frame after the window's end";
}

// The window shows the title's sky the moment it is up: before the fonts, the sound device and
// every scene, and before the first frame; a headless run draws no such picture.
TEST_F(Shell, TheStartUpPictureIsTheTitlesSkyShownBeforeAnythingOfTheGameIsHad) {
    const engine::Renderer& renderer = *shell->renderer();
    EXPECT_EQ(record->swapsBeforeFirstPoll, 1);
    EXPECT_EQ(record->fontPreparationsAtFirstSwap, 0);
    EXPECT_EQ(renderer.framesRendered(), 0u) << "it is no frame";
    EXPECT_EQ(shell->world().time().frameCount(), 0u);
    ASSERT_TRUE(renderer.startPicture());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(record->swapsBeforeFirstPoll, 1) << "drawn once";
    const auto* camera = shell->world().findComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr) << "the title is up";
    EXPECT_EQ(*renderer.startPicture(), camera->clearColour);

    const fs::path quiet = data.string() + "-headless";
    fs::remove_all(quiet);
    {
        auto headless = openShell(headlessTestOptions(quiet, 5));
        ASSERT_FALSE(headless->windowed());
        EXPECT_FALSE(headless->renderer()->startPicture());
    }
    fs::remove_all(quiet);
}

TEST_F(Shell, TheBackgroundNoticeSavesPausesTheRoundAndRestsTheSoundUntilTheAppIsBack) {
    // Into a round, as the autopilot plays it: the car drives.
    const auto driving = [&] {
        const game::GameCore* core = game::GameCore::instance.get();
        return core && core->player && shown("pnl_running") && !shown("pnl_how_to_play") &&
               core->player->getComponent<game::PlayerController>()->current_forward_force > 0;
    };
    shell->autopilot().setEnabled(true);
    for (int i = 0; i < 80 * 30 && !driving(); ++i) ASSERT_TRUE(frame());
    ASSERT_TRUE(driving());
    auto& probe = shell->world().createObject("probe").addComponent<ResumeProbe>();
    shell->autopilot().release(shell->world());
    shell->autopilot().setEnabled(false);
    ASSERT_TRUE(frame());
    ASSERT_FALSE(shown("pnl_pause"));
    // Something the game has not saved yet.
    shell->world().prefs().setInt("shell_test_marker", 41);
    ASSERT_EQ(savedPrefs().find("shell_test_marker"), std::string::npos);

    record->notices.push_back(Notice::Background);
    record->notices.push_back(Notice::Background); // twice is as once
    ASSERT_TRUE(shell->pollEvents());
    EXPECT_NE(savedPrefs().find("shell_test_marker"), std::string::npos) << "saved before the frame runs";
    EXPECT_TRUE(audio().devicePaused());
    shell->step(kFrame);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(shown("pnl_pause")) << "the round waits on the pause screen";

    EXPECT_EQ(probe.resumes, 0);
    record->notices.push_back(Notice::Foreground);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(audio().devicePaused());
    EXPECT_EQ(probe.resumes, 1) << "the resume notice reaches the game (awards are paid on it)";
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(frame());
    EXPECT_TRUE(shown("pnl_pause")) << "the player resumes the round, not the system";
    ASSERT_TRUE(game::GameCore::instance);
    EXPECT_FALSE(game::GameCore::instance->gameover);
}

// A phone leaves for an address or a share and its own return resumes the game; a desktop stays
// in front, so there the address handed on or the share done is the return.
TEST_F(Shell, OnlyAPlatformThatStaysInFrontResumesAfterATrip) {
    struct Case {
        const char* platform;
        bool desktop;
    };
    for (const Case c : {Case{"phone", false}, Case{"desktop", true}}) {
        SCOPED_TRACE(c.platform);
        shell.reset();
        fs::remove_all(data);
        app::Options o = headlessTestOptions(data, 5);
        shell = c.desktop ? openShell(o) : app_test::standInShell(o, &record);
        ASSERT_TRUE(frame());
        auto& w = shell->world();
        auto& probe = w.createObject("probe").addComponent<ResumeProbe>();
        ASSERT_TRUE(frame());
        w.app().openUrl("https://example.org/");
        ASSERT_TRUE(frame());
        EXPECT_EQ(probe.resumes, c.desktop ? 1 : 0) << "an address";
        auto& java = w.java();
        const engine::JavaObject activity = java.currentActivity();
        java.callMethod(activity, "startActivity", {});
        java.release(activity);
        ASSERT_TRUE(frame());
        EXPECT_EQ(probe.resumes, c.desktop ? 2 : 0) << "an activity started (the share)";
    }
}

} // namespace
