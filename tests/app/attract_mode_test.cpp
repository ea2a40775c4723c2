// The title's demo: it starts after the idle time on the title and not before (anything pressed
// starts the wait again), any key, pointer or controller input ends it at once with the title
// back, and nothing kept in the data folder changes, also when the demo plays to its crash.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "HeadlessOptions.h"
#include "TestPlatform.h"
#include "app/Options.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "app/UiTap.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scenes/Tuning.h"
#include "game/vehicles/PlayerController.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 80.0f;
const int kIdleFrames = static_cast<int>(game::tuning::kDemoIdleSeconds / kFrame);

fs::path scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::temp_directory_path() / ("quorvane-demo-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
}

// The demo is watched by the test itself, not through a control channel, on the stand-in
// platform: the shell runs it as on a phone.
app::Options headless(const fs::path& data) {
    app::Options o = headlessTestOptions(data, 7);
    o.control = false;
    o.clock = "2026-12-24T02:00:00";
    return o;
}

void frames(app::AppShell& s, int n) {
    for (int i = 0; i < n; ++i) s.step(kFrame);
}

void tap(app::AppShell& s, const char* name) {
    const app::UiTap t = app::findUiTap(s.world(), *s.ui(), name);
    ASSERT_TRUE(t) << t.error;
    s.world().input().queuePointer(app::tapEvent(engine::PointerEvent::Type::Down, t.at));
    frames(s, 1);
    s.world().input().queuePointer(app::tapEvent(engine::PointerEvent::Type::Up, t.at));
    frames(s, 1);
}

// A first launch: the consent question is answered, and the title is left as it comes up.
void toTitle(app::AppShell& s) {
    frames(s, 200);
    tap(s, "btn_consent_non_personalised");
    frames(s, 10);
    s.world().prefs().save(); // what the player has, as a quit would keep it
}

bool shownNamed(app::AppShell& s, const char* name) {
    const engine::SceneObject* o = s.world().find(name);
    return o && o->activeInHierarchy();
}

// What the data folder keeps, but for the log and the preferences' backup (a save of the same
// values moves the backup along).
std::map<std::string, std::string> folderContents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || ext == ".log" || ext == ".bak") continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[fs::relative(e.path(), dir).string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
}

float masterVolume(app::AppShell& s) { return s.world().system<engine::AudioSystem>()->masterVolume(); }

struct Demo : ::testing::Test {
    fs::path data = scratch();
    void SetUp() override { fs::remove_all(data); }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(Demo, StartsAfterTheIdleTimeOnTheTitleAndNotBefore) {
    const auto sShell = app_test::standInShell(headless(data));
    app::AppShell& s = *sShell;
    toTitle(s);
    ASSERT_TRUE(shownNamed(s, "pnl_start"));
    // Input now and then keeps the title: each press starts the wait again.
    using Press = void (*)(engine::Input&);
    for (Press press : {+[](engine::Input& in) { in.queueKey(engine::Key::Left, true); },
                       +[](engine::Input& in) { in.queuePad(engine::PadButton::Start, false); },
                       +[](engine::Input& in) { in.queueAxis(engine::PadAxis::LeftX, 0.9f); }}) {
        frames(s, kIdleFrames * 2 / 3);
        press(s.world().input());
        frames(s, 1);
        s.world().input().queueAxis(engine::PadAxis::LeftX, 0);
        s.world().input().queueKey(engine::Key::Left, false);
        EXPECT_FALSE(game::PlayMode::of(s.world()).demo);
    }
    // The key's release was the last input; the wait is up a frame later than this.
    frames(s, kIdleFrames - 2);
    EXPECT_FALSE(game::PlayMode::of(s.world()).demo);
    EXPECT_EQ(s.world().find("lbl_demo"), nullptr);
    EXPECT_FLOAT_EQ(masterVolume(s), 1.0f);
    frames(s, 3);
    ASSERT_TRUE(game::PlayMode::of(s.world()).demo);
    ASSERT_TRUE(shownNamed(s, "lbl_demo"));
    EXPECT_EQ(s.world().find("lbl_demo")->getComponent<engine::UiText>()->text(), "DEMO");
    for (const char* button : {"btn_pause", "btn_turn_left", "btn_turn_right"}) EXPECT_FALSE(shownNamed(s, button)) << button;
    EXPECT_FLOAT_EQ(masterVolume(s), game::tuning::kDemoVolume);
    // The round is on and the car drives by itself.
    frames(s, 400);
    ASSERT_TRUE(game::PlayMode::of(s.world()).demo);
    const auto* core = game::GameCore::instance.get();
    ASSERT_TRUE(core && core->player);
    EXPECT_GT(core->player->getComponent<game::PlayerController>()->current_forward_force, 0);
    EXPECT_FALSE(shownNamed(s, "pnl_start"));
    ASSERT_TRUE(shownNamed(s, "lbl_demo_tap"));
    EXPECT_EQ(s.world().find("lbl_demo_tap")->getComponent<engine::UiText>()->text(), "tap to play");
    // Leaving the window is no input, and pauses no demo: it plays on.
    s.world().input().queueFocusLost();
    frames(s, 5);
    EXPECT_TRUE(game::PlayMode::of(s.world()).demo);
    EXPECT_FALSE(shownNamed(s, "pnl_pause"));
}

TEST_F(Demo, AnyInputEndsItAtOnceAndTheTitleComesBack) {
    const auto sShell = app_test::standInShell(headless(data));
    app::AppShell& s = *sShell;
    toTitle(s);
    struct Case {
        const char* what;
        void (*press)(engine::Input&);
    };
    const Case cases[] = {
        {"key", [](engine::Input& in) { in.queueKey(engine::Key::Space, true); }},
        {"pointer", [](engine::Input& in) { in.queuePointer(app::tapEvent(engine::PointerEvent::Type::Down, {300, 900})); }},
        {"pad button", [](engine::Input& in) { in.queuePad(engine::PadButton::South, true); }},
        {"stick", [](engine::Input& in) { in.queueAxis(engine::PadAxis::LeftY, -1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames(s, kIdleFrames + 2);
        ASSERT_TRUE(game::PlayMode::of(s.world()).demo);
        frames(s, 300);
        ASSERT_TRUE(game::PlayMode::of(s.world()).demo);
        c.press(s.world().input());
        frames(s, 1);
        EXPECT_FALSE(game::PlayMode::of(s.world()).demo);
        EXPECT_EQ(s.world().find("lbl_demo"), nullptr);
        EXPECT_FLOAT_EQ(masterVolume(s), 1.0f);
        // The title's scene is loaded; its first frame shows it.
        frames(s, 1);
        EXPECT_TRUE(shownNamed(s, "pnl_start"));
        EXPECT_FALSE(shownNamed(s, "pnl_running"));
        EXPECT_FALSE(game::PlayMode::of(s.world()).demo);
        // Let go of whatever was pressed, on the title.
        s.world().input().queueKey(engine::Key::Space, false);
        s.world().input().queuePointer(app::tapEvent(engine::PointerEvent::Type::Up, {300, 900}));
        s.world().input().queuePad(engine::PadButton::South, false);
        s.world().input().queueAxis(engine::PadAxis::LeftY, 0);
        frames(s, 1);
    }
}

TEST_F(Demo, KeepsNothingAlsoWhenItPlaysToItsCrash) {
    const auto core = [] { return game::GameCore::instance.get(); };
    const auto sShell = app_test::standInShell(headless(data));
    app::AppShell& s = *sShell;
    toTitle(s);
    const auto before = folderContents(data);
    const int money = core()->money, best = core()->best_score;
    ASSERT_FALSE(fs::exists(data / game::ReplayRecorder::kFileName));
    frames(s, kIdleFrames + 2);
    ASSERT_TRUE(game::PlayMode::of(s.world()).demo);
    bool crashed = false;
    int picked = 0;
    for (int i = 0; i < 80 * 900 && game::PlayMode::of(s.world()).demo; ++i) {
        frames(s, 1);
        if (game::PlayMode::of(s.world()).demo) {
            crashed = crashed || core()->gameover;
            picked = std::max(picked, core()->money - money);
        }
    }
    ASSERT_TRUE(crashed) << "the demo round never ended";
    EXPECT_FALSE(game::PlayMode::of(s.world()).demo);
    EXPECT_TRUE(shownNamed(s, "pnl_start"));
    // The round earned on its copy; the title shows what the player has.
    EXPECT_GT(picked, 0);
    EXPECT_EQ(core()->money, money);
    EXPECT_EQ(core()->best_score, best);
    s.world().prefs().save();
    EXPECT_EQ(folderContents(data), before) << "launches, money, best score, the consent, the replay: all as they were";
    EXPECT_FALSE(fs::exists(data / game::ReplayRecorder::kFileName));
}

} // namespace
