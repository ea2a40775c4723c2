// The daily run through the control channel, as a player reaches it: the title's daily button
// builds the day's arena and spawns whoever plays it and whatever they own, another day builds
// another; a daily round keeps its best per day apart from the normal best, shows it on the
// title and the game-over card, and its replay names its day and plays back to the same score.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessOptions.h"
#include "app/AppShell.h"
#include "app/ControlChannel.h"
#include "engine/core/World.h"
#include "game/daily/DailyDate.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A headless session on a data folder of its own, with a saved game and a wall clock.
class Session {
public:
    Session(const std::string& tag, std::uint32_t seed, const std::string& clock, Json prefs) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_data = fs::temp_directory_path() /
                 ("quorvane-daily-" + std::string(info->name()) + "-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        prefs["launches"] = 1;
        prefs["language"] = "English";
        prefs["opened"] = 1; // the consent was asked: the question stays away
        std::ofstream(m_data / "prefs.json") << prefs.dump();
        app::Options o = headlessTestOptions(m_data, seed);
        o.clock = clock;
        m_shell = openShell(o);
        m_channel = std::make_unique<app::ControlChannel>(*m_shell);
        ok("frames 60");
        if (shown("gdprpopup")) ok("click btn_consent_personalised");
    }
    ~Session() {
        m_channel.reset();
        m_shell.reset();
        fs::remove_all(m_data);
    }
    Json send(const std::string& line) { return Json::parse(m_channel->execute(line)); }
    void ok(const std::string& line) {
        const Json a = send(line);
        EXPECT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
    }
    Json state() { return send("state")["state"]; }
    Json game() { return state()["game"]; }
    bool shown(const std::string& name) {
        const Json s = state();
        for (const auto& e : s["ui"])
            if (e["name"] == name) return e["active"].get<bool>();
        return false;
    }
    std::string text(const std::string& name) {
        const Json s = state();
        for (const auto& e : s["ui"])
            if (e["name"] == name && e.contains("text")) return e["text"].get<std::string>();
        return {};
    }
    // The autopilot plays until the game-over screen shows.
    Json playToGameOver() {
        ok("autopilot on");
        for (int i = 0; i < 4000; ++i) {
            ok("frames 8"); // fewer than the autopilot waits before it taps "play again"
            if (game()["gameover_shown"].get<bool>()) break;
        }
        ok("autopilot off");
        return game();
    }
    const fs::path& data() const { return m_data; }
    app::AppShell& shell() { return *m_shell; }

private:
    fs::path m_data;
    std::unique_ptr<app::AppShell> m_shell;
    std::unique_ptr<app::ControlChannel> m_channel;
};

// What of the round comes from the random numbers: the arena's tiles and pieces, the first loose
// car and the pickups.
Json roundLayout(Session& s) {
    const Json st = s.state();
    Json out;
    out["objects"] = st["objects"];
    Json loose = Json::array();
    for (const auto& f : st["followers"]) loose.push_back({f["pos"], f["heading_deg"]});
    out["followers"] = loose;
    return out;
}

constexpr const char* kNoon = "2027-01-02T12:00:00";

TEST(DailyRun, TheSameDayBuildsTheSameRoundForEveryoneAndAnotherDayAnother) {
    // Two players on the same day: other seeds, other money, another car driven.
    Session a("a", 5, kNoon, Json{{"money", 60}});
    Session b("b", 9001, "2027-01-02T20:30:00", Json{{"money", 700}, {"item3", 1}, {"selected_item", 3}, {"best_score", 30}});
    Session other("other", 5, "2027-01-03T12:00:00", Json{{"money", 60}});
    Json layouts[3];
    Session* sessions[3] = {&a, &b, &other};
    for (int i = 0; i < 3; ++i) {
        Session& s = *sessions[i];
        EXPECT_TRUE(s.game()["daily"].is_null());
        s.ok("frames " + std::to_string(10 + 37 * i)); // time on the title changes nothing of the day's round
        s.ok("click btn_daily");
        s.ok("frames 3");
        EXPECT_FALSE(s.shown("pnl_start"));
        EXPECT_TRUE(s.shown("pnl_running")); // straight to the round, its hint up
        layouts[i] = roundLayout(s);
        ASSERT_FALSE(layouts[i]["followers"].empty());
    }
    EXPECT_EQ(a.game()["daily"], "2027-01-02");
    EXPECT_EQ(b.game()["daily"], "2027-01-02");
    EXPECT_EQ(other.game()["daily"], "2027-01-03");
    EXPECT_EQ(layouts[0].dump(), layouts[1].dump());
    EXPECT_NE(layouts[0]["objects"].dump(), layouts[2]["objects"].dump());
    EXPECT_NE(layouts[0]["followers"].dump(), layouts[2]["followers"].dump());
}

TEST(DailyRun, KeepsItsBestPerDayApartAndReplaysToTheSameScore) {
    Session s("s", 11, kNoon, Json{{"money", 60}, {"best_score", 500}});
    EXPECT_EQ(s.game()["today_best"], 0);
    EXPECT_EQ(s.text("t_daily_best"), "0");
    s.ok("click btn_daily");
    s.ok("frames 5");
    const Json over = s.playToGameOver();
    ASSERT_TRUE(over["gameover_shown"].get<bool>());
    const int score = over["score"];
    ASSERT_GT(score, 0);
    EXPECT_EQ(over["daily"], "2027-01-02");
    EXPECT_EQ(over["today_best"], score);
    EXPECT_EQ(over["best_score"], 500); // the normal best is the normal rounds' own
    EXPECT_EQ(s.text("t_best_label"), "today's best");
    EXPECT_EQ(s.text("t_best_score"), std::to_string(score));
    const Json prefs = s.state()["prefs"];
    EXPECT_EQ(prefs["daily_bests"], "2027-01-02:" + std::to_string(score));
    EXPECT_EQ(prefs["best_score"], 500);

    // The replay names its day and plays back, in another session, to the same score.
    const auto parsed = game::readReplayFile(s.data() / game::ReplayRecorder::kFileName);
    ASSERT_TRUE(parsed.replay) << parsed.error;
    EXPECT_EQ(parsed.replay->daily, 20270102u);
    EXPECT_EQ(parsed.replay->seed, game::dailySeed(*game::CivilDate::parse("2027-01-02")));
    EXPECT_EQ(parsed.replay->score, score);
    {
        Session elsewhere("elsewhere", 777, "2027-03-09T08:00:00", Json{{"money", 5}});
        auto& shell = elsewhere.shell();
        ASSERT_EQ(shell.playback().start(shell.world(), *parsed.replay), "");
        EXPECT_EQ(elsewhere.game()["daily"], "2027-01-02");
        for (int i = 0; i < 80 * 600 && !shell.playback().finished(); ++i) shell.step(1.0f / 80);
        EXPECT_TRUE(shell.playback().matched());
        EXPECT_EQ(shell.playback().score(), score);
    }

    // Back to the title: today's best shows there; play again would be the daily run again.
    s.ok("click btn_main_menu");
    s.ok("frames 5");
    EXPECT_TRUE(s.game()["daily"].is_null());
    EXPECT_EQ(s.game()["today_best"], score);
    EXPECT_EQ(s.text("t_daily_best"), std::to_string(score));
    // The next day has a best of its own.
    s.ok("clock 86400");
    s.ok("frames 2");
    s.ok("click btn_daily");
    s.ok("frames 3");
    EXPECT_EQ(s.game()["daily"], "2027-01-03");
    EXPECT_EQ(s.game()["today_best"], 0);
}

TEST(DailyRun, TheControllerReachesTheDailyButtonFromPlay) {
    Session s("s", 2, kNoon, Json{});
    // The keys (and the d-pad, which presses them): the first press shows the focus on play, the
    // next moves it to its right.
    for (int i = 0; i < 2; ++i) {
        s.ok("key right down");
        s.ok("key right up");
        s.ok("frames 2");
    }
    bool focused = false;
    const Json st = s.state();
    for (const auto& e : st["ui"])
        if (e["name"] == "btn_daily") focused = e.value("focused", false);
    EXPECT_TRUE(focused);
    s.ok("pad south down");
    s.ok("pad south up");
    s.ok("frames 3");
    EXPECT_EQ(s.game()["daily"], "2027-01-02");
}

TEST(DailyRun, PlayAgainPlaysTheDailyRunAgain) {
    Session s("s", 3, kNoon, Json{});
    s.ok("click btn_daily");
    s.ok("frames 5");
    const Json first = roundLayout(s);
    s.playToGameOver();
    s.ok("click btn_play_again");
    s.ok("frames 5");
    EXPECT_EQ(s.game()["daily"], "2027-01-02");
    EXPECT_EQ(roundLayout(s)["objects"].dump(), first["objects"].dump());
}

} // namespace

namespace {

TEST(History, EveryRoundPlayedIsKeptAndTheStatsScreenShowsThem) {
    Session s("s", 8, kNoon, Json{{"money", 10}});
    EXPECT_EQ(s.state()["history"], (Json{{"rounds", 0}, {"last", Json::array()}}));
    s.ok("click btn_play");
    s.ok("frames 5");
    const int normal = s.playToGameOver()["score"];
    s.ok("click btn_main_menu");
    s.ok("frames 5");
    s.ok("click btn_daily");
    s.ok("frames 5");
    const int daily = s.playToGameOver()["score"];
    const Json history = s.state()["history"];
    EXPECT_EQ(history["rounds"], 2);
    EXPECT_EQ(history["last"], (Json{normal, daily}));
    // The game-over card's sparkline: this round last, picked out.
    EXPECT_TRUE(s.shown("grp_sparkline"));

    // A replay watched plays the round again and keeps nothing new.
    s.ok("click btn_replay");
    s.ok("frames 2");
    EXPECT_TRUE(s.game()["replaying"].get<bool>());
    for (int i = 0; i < 400 && s.game()["replaying"].get<bool>(); ++i) s.ok("frames 80");
    s.ok("frames 2");
    EXPECT_TRUE(s.shown("pnl_gameover"));
    EXPECT_EQ(s.state()["history"]["rounds"], 2);

    s.ok("click btn_main_menu");
    s.ok("frames 5");
    s.ok("click btn_stats");
    EXPECT_TRUE(s.shown("pnl_stats"));
    EXPECT_FALSE(s.shown("pnl_start"));
    EXPECT_EQ(s.text("t_stats_rounds"), "2");
    EXPECT_EQ(s.text("t_stats_cars_adopted"), std::to_string(normal + daily));
    EXPECT_EQ(s.text("t_stats_car_name"), "Taxi");
    EXPECT_EQ(s.text("t_stats_car_rounds_n"), "2");
    EXPECT_EQ(s.text("t_stats_car_best_n"), std::to_string(std::max(normal, daily)));
    EXPECT_FALSE(s.shown("t_stats_empty"));
    // The back key closes it, as its back button does.
    s.ok("key escape down");
    s.ok("key escape up");
    s.ok("frames 2");
    EXPECT_FALSE(s.shown("pnl_stats"));
    EXPECT_TRUE(s.shown("pnl_start"));
    EXPECT_FALSE(s.shown("pnl_exit"));
    s.ok("click btn_stats");
    s.ok("click btn_stats_back");
    EXPECT_TRUE(s.shown("pnl_start"));

    // The file, read again: every field of both rounds.
    std::ifstream in(s.data() / "history.json");
    const Json file = Json::parse(in);
    ASSERT_EQ(file["rounds"].size(), 2u);
    EXPECT_EQ(file["rounds"][0]["daily"], false);
    EXPECT_EQ(file["rounds"][1]["daily"], true);
    EXPECT_EQ(file["rounds"][1]["date"], "2027-01-02");
    EXPECT_EQ(file["rounds"][1]["car"], 1);
    EXPECT_GT(file["rounds"][1]["seconds"].get<double>(), 1.0);
    EXPECT_GE(file["rounds"][1]["chain"].get<int>(), 1);
}

TEST(History, ADamagedHistoryIsToldAndKeepsTheRest) {
    const fs::path data = fs::temp_directory_path() / ("quorvane-history-damaged-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "history.json")
        << R"({"version":1,"rounds":[{"score":4,"chain":4,"money":2,"seconds":30,"car":1,"date":"2027-01-01","daily":false},)"
        << R"({"score":"x"},{"score":9,"chain":9,"money":5,"seconds":50,"car":2,"date":"2027-01-01","daily":true}]})";
    std::ofstream(data / "prefs.json") << R"({"launches":1,"language":"English","opened":1})";
    app::Options o = headlessTestOptions(data, 4);
    auto shell = openShell(o);
    app::ControlChannel channel(*shell);
    channel.execute("frames 5");
    const Json s = Json::parse(channel.execute("state"))["state"];
    EXPECT_EQ(s["history"], (Json{{"rounds", 2}, {"last", {4, 9}}}));
    bool told = false;
    for (const auto& e : s["ui"])
        if (e["name"] == "t_save_notice" && e["active"].get<bool>())
            told = e["text"].get<std::string>().find("round history") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_TRUE(fs::exists(data / "history.json.corrupt-1"));
    shell.reset();
    fs::remove_all(data);
}

} // namespace
