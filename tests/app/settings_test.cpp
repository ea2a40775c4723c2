// The accessibility settings through the control channel, as automation and a player see them:
// state.ui says whether each toggle is on, the focus reaches every toggle, and the settings are
// the same after the game is quit and started again; a hand-edited value counts as off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessOptions.h"
#include "ScratchDir.h"
#include "app/ControlChannel.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"

namespace {

using Json = nlohmann::ordered_json;

class SettingsControl : public ::testing::Test {
protected:
    void start() {
        channel.reset();
        session.reset();
        session = openShell(headlessTestOptions(dir.path(), 4));
        channel = std::make_unique<app::ControlChannel>(*session);
    }
    void TearDown() override {
        channel.reset();
        session.reset();
    }
    Json send(const std::string& line) { return Json::parse(channel->execute(line)); }
    void ok(const std::string& line) {
        const Json a = send(line);
        ASSERT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
    }
    void tap(const std::string& what) {
        ok(what + " down");
        ok(what + " up");
    }
    // The state.ui entry of a name (null when there is none).
    Json entry(const std::string& name) {
        const Json s = send("state");
        for (const auto& e : s["state"]["ui"])
            if (e["name"] == name) return e;
        return nullptr;
    }
    std::string focused() {
        const Json s = send("state");
        for (const auto& e : s["state"]["ui"])
            if (e.value("focused", false)) return e["name"].get<std::string>();
        return "";
    }
    // The first launch's consent answered, the title up.
    void toTitle() {
        ok("frames 120");
        ok("click btn_consent_non_personalised");
        ok("frames 5");
    }

    ScratchDir dir{"settings_control"};
    std::unique_ptr<app::AppShell> session;
    std::unique_ptr<app::ControlChannel> channel;
};

const std::vector<std::string> kToggles = {"tgl_left_handed", "tgl_one_hand", "tgl_colour_safe", "tgl_reduced_motion", "tgl_no_ghost"};

TEST_F(SettingsControl, TheFocusReachesEveryToggleAndEnterFlipsIt) {
    start();
    toTitle();
    // Up the title from "play" to the top row, where the cog stands right of "language".
    std::vector<std::string> way;
    for (int i = 0; i < 6 && focused() != "btn_settings" && focused() != "btn_language"; ++i) {
        tap("key up");
        way.push_back(focused());
    }
    if (focused() == "btn_language") tap("key right");
    ASSERT_EQ(focused(), "btn_settings") << ::testing::PrintToString(way);
    tap("pad south");
    ASSERT_TRUE(entry("pnl_settings")["active"].get<bool>());
    // Down the rows from the first one to the progress row, across it and down to the back button.
    std::vector<std::string> order{focused()};
    for (std::size_t i = 0; i < kToggles.size(); ++i) {
        tap("key down");
        order.push_back(focused());
    }
    tap("key right");
    order.push_back(focused());
    tap("key down");
    order.push_back(focused());
    std::vector<std::string> want = kToggles;
    for (const char* more : {"btn_export_progress", "btn_import_progress", "btn_settings_back"}) want.push_back(more);
    EXPECT_EQ(order, want);
    // Up to the colour-safe row; Enter flips it and state.ui says so.
    for (int i = 0; i < 8 && focused() != "tgl_colour_safe"; ++i) tap("key up");
    ASSERT_EQ(focused(), "tgl_colour_safe");
    EXPECT_EQ(entry("tgl_colour_safe")["on"], false);
    tap("key enter");
    EXPECT_EQ(entry("tgl_colour_safe")["on"], true);
    EXPECT_EQ(send("state")["state"]["prefs"]["colour_safe"], 1);
    // The controller's east button is the back key: the title again, without the exit question.
    tap("pad east");
    EXPECT_FALSE(entry("pnl_settings")["active"].get<bool>());
    EXPECT_TRUE(entry("pnl_start")["active"].get<bool>());
    EXPECT_FALSE(entry("pnl_exit")["active"].get<bool>());
}

TEST_F(SettingsControl, EverySettingIsTheSameAfterARestart) {
    start();
    toTitle();
    ok("click btn_settings");
    for (const auto& t : kToggles) EXPECT_EQ(entry(t)["on"], false) << t;
    ok("click tgl_one_hand");
    ok("click tgl_reduced_motion");
    ok("quit");
    start(); // a new run on the same data folder
    ok("frames 10");
    for (const auto& t : kToggles)
        EXPECT_EQ(entry(t)["on"], t == "tgl_one_hand" || t == "tgl_reduced_motion") << t;
    const auto& s = game::AccessibilitySettings::of(session->world());
    EXPECT_TRUE(s.oneHand());
    EXPECT_TRUE(s.reducedMotion());
    EXPECT_FALSE(s.leftHanded());
}

// The title's demo waits for a player reading the settings; back on the title it comes as usual.
TEST_F(SettingsControl, TheDemoDoesNotStartOverTheSettings) {
    start();
    toTitle();
    ok("click btn_settings");
    ok("frames 2800"); // 35 s: past the title's idle time
    EXPECT_EQ(send("state")["state"]["game"]["demo"], false);
    EXPECT_TRUE(entry("pnl_settings")["active"].get<bool>());
    ok("click btn_settings_back");
    ok("frames 2800");
    EXPECT_EQ(send("state")["state"]["game"]["demo"], true);
}

TEST_F(SettingsControl, AHandEditedValueCountsAsOffAndIsLogged) {
    std::ofstream(dir.path() / "prefs.json") << R"({"launches": 3, "left_handed": 2, "one_hand": "on", "colour_safe": 1})";
    start();
    ok("frames 10");
    EXPECT_EQ(entry("tgl_left_handed")["on"], false);
    EXPECT_EQ(entry("tgl_one_hand")["on"], false);
    EXPECT_EQ(entry("tgl_colour_safe")["on"], true);
    int logged = 0;
    for (const auto& line : session->world().log().lines())
        if (line.find("\"left_handed\"") != line.npos || line.find("\"one_hand\"") != line.npos) ++logged;
    EXPECT_EQ(logged, 2);
}

// The settings only change what a round looks like: a round played without them replays with
// the colour-safe palette and reduced motion to the same end, shown with the player's settings,
// and the replay saves nothing.
TEST(SettingsReplay, ARoundReplaysTheSameWithThePaletteAndReducedMotion) {
    constexpr float kFrame = 1.0f / 80.0f;
    ScratchDir played("settings_replay_round"), watched("settings_replay_watch");
    int score = -1;
    {
        const auto sessionShell = openShell(headlessTestOptions(played.path(), 6));
        app::AppShell& session = *sessionShell;
        session.autopilot().setEnabled(true);
        for (int i = 0; i < 80 * 600 && score < 0; ++i) {
            session.step(kFrame);
            const game::GameCore* core = game::GameCore::instance.get();
            if (core && core->gameover_shown) score = core->score;
        }
    }
    ASSERT_GT(score, 0);
    const auto parsed = game::readReplayFile(played.path() / game::ReplayRecorder::kFileName);
    ASSERT_TRUE(parsed.replay) << parsed.error;

    const std::string prefs = R"({"launches": 4, "colour_safe": 1, "reduced_motion": 1})";
    std::ofstream(watched.path() / "prefs.json") << prefs;
    app::Options o = headlessTestOptions(watched.path(), 99);
    o.control = false;
    o.replayFile = (played.path() / game::ReplayRecorder::kFileName).string();
    const auto playbackShell = openShell(o);
    app::AppShell& playback = *playbackShell;
    ASSERT_EQ(playback.playback().start(playback.world(), *parsed.replay), "");
    const auto& settings = game::AccessibilitySettings::of(playback.world());
    EXPECT_TRUE(settings.colourSafe());
    EXPECT_TRUE(settings.reducedMotion());
    while (!playback.playback().finished()) playback.step(kFrame);
    EXPECT_TRUE(playback.playback().matched());
    EXPECT_EQ(playback.playback().score(), score);
    std::ifstream in(watched.path() / "prefs.json");
    EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::parse(prefs)) << "nothing changed in the saved preferences";
}

} // namespace
