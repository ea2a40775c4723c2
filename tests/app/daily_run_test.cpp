// The daily run through the control channel, as a player reaches it: the title's daily button
// builds the day's arena and spawns whoever plays it and whatever they own, another day builds
// another; a daily round keeps its best per day apart from the normal best, shows it on the
// title and the game-over card, and its replay names its day and plays back to the same score.
// Once an attempt of the day is finished, the day's best drives along as a ghost that follows
// its recorded poses and touches nothing.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessOptions.h"
#include "ReplayBytes.h"
#include "app/AppShell.h"
#include "app/ControlChannel.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/daily/DailyDate.h"
#include "game/daily/Ghost.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/vehicles/FollowerController.h"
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
    // The replay the last finished round left.
    game::Replay lastRound() {
        auto parsed = game::readReplayFile(m_data / game::ReplayRecorder::kFileName);
        EXPECT_TRUE(parsed.replay) << parsed.error;
        return parsed.replay ? *parsed.replay : game::Replay{};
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
        // As the game wrote it before rounds kept their poses (version 2): the same round.
        const auto older = game::parseReplay(olderFile(*parsed.replay, 2));
        ASSERT_TRUE(older.replay) << older.error;
        EXPECT_TRUE(older.replay->poses.empty());
        ASSERT_EQ(shell.playback().start(shell.world(), *older.replay), "");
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

namespace {

// The day's first attempt, played by the autopilot from the title's daily button.
game::Replay firstAttempt(Session& s) {
    s.ok("click btn_daily");
    s.ok("frames 5");
    const Json over = s.playToGameOver();
    EXPECT_TRUE(over["gameover_shown"].get<bool>());
    return s.lastRound();
}

const game::Ghost* ghostOf(Session& s) { return s.shell().world().findComponent<game::Ghost>(); }

// Every part of the ghost drawn see-through at its steady strength (reduced motion is on by then)
// from meshes whose vertex colours are washed pale, or pale greys without hue under the colour-safe
// palette.
void lookOf(const game::Ghost& ghost, bool colourSafe) {
    SCOPED_TRACE(colourSafe ? "colour-safe" : "washed");
    std::size_t vertices = 0;
    for (const auto* r : ghost.object().getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (colourSafe) EXPECT_EQ(r->colour, glm::vec4(1, 1, 1, game::Ghost::kAlpha));
        EXPECT_LT(r->colour.a, 1.0f);
        for (const auto* mesh : {r->mesh.get(), r->lowDetail.get()})
            for (const auto& v : mesh ? mesh->vertices : std::vector<engine::Vertex>{}) {
                ++vertices;
                const glm::vec3 c(v.colour);
                if (colourSafe) {
                    ASSERT_TRUE(c.r == c.g && c.g == c.b) << c.r << " " << c.g << " " << c.b;
                    ASSERT_GE(c.r, game::Ghost::kGreyFloor);
                } else {
                    for (int k = 0; k < 3; ++k) ASSERT_GE(c[k], game::Ghost::kWashShare * game::Ghost::kWash[k] - 1e-4f);
                }
            }
    }
    EXPECT_GT(vertices, 0u);
}

// One pass as a player makes it: the day's first attempt races alone; the second races it as a
// ghost that moves along; the stats screen then shows both rounds.
TEST(DailyGhost, TheSecondAttemptRacesTheFirstAndTheStatsShowBoth) {
    Session s("s", 11, kNoon, Json{{"money", 60}});
    s.ok("click btn_daily");
    s.ok("frames 5");
    EXPECT_TRUE(s.game()["ghost"].is_null());
    EXPECT_EQ(ghostOf(s), nullptr) << "nothing of today was finished yet";
    const int first = s.playToGameOver()["score"];
    const auto best = game::readReplayFile(s.data() / game::ReplayRecorder::kDailyBestFileName);
    ASSERT_TRUE(best.replay) << best.error;
    EXPECT_EQ(best.replay->score, first);
    EXPECT_FALSE(best.replay->poses.empty());

    s.ok("click btn_play_again");
    s.ok("frames 5");
    EXPECT_EQ(s.game()["daily"], "2027-01-02");
    EXPECT_TRUE(s.game()["ghost"].is_null()) << "it waits for the car to set off";
    ASSERT_NE(ghostOf(s), nullptr);
    s.ok("autopilot on");
    std::vector<Json> seen;
    Json g;
    for (int i = 0; i < 4000; ++i) {
        s.ok("frames 8");
        g = s.game();
        if (!g["ghost"].is_null()) seen.push_back(g["ghost"]);
        if (g["gameover_shown"].get<bool>()) break;
    }
    s.ok("autopilot off");
    ASSERT_TRUE(g["gameover_shown"].get<bool>());
    const int second = g["score"];
    ASSERT_GE(seen.size(), 3u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i]["frame"], seen[i - 1]["frame"]);
    EXPECT_NE(seen.front()["pos"], seen.back()["pos"]);
    EXPECT_TRUE(seen.front().contains("heading_deg"));
    // The round raced against the ghost keeps it; the day's best is the better of the two.
    EXPECT_FALSE(s.lastRound().ghost.empty());
    const auto after = game::readReplayFile(s.data() / game::ReplayRecorder::kDailyBestFileName);
    ASSERT_TRUE(after.replay) << after.error;
    EXPECT_EQ(after.replay->score, std::max(first, second));
    EXPECT_TRUE(after.replay->ghost.empty()) << "the day's best drives alone";

    s.ok("click btn_main_menu");
    s.ok("frames 5");
    s.ok("click btn_stats");
    s.ok("frames 3");
    EXPECT_TRUE(s.shown("pnl_stats"));
    const Json history = s.state()["history"];
    EXPECT_EQ(history["rounds"], 2);
    EXPECT_EQ(history["last"], (Json{first, second}));
}

// Played back with the first attempt as its own ghost, the round drives the same inputs: the
// ghost is on the car in every frame up to the crash, its chain where the chain is, the round
// ends as it did (the ghost changed nothing), and the ghost is gone after the crash frame. How
// it is drawn follows reduced motion and the colour-safe palette.
TEST(DailyGhost, FollowsTheAttemptFrameForFrameTouchesNothingAndVanishesAtItsCrash) {
    Session s("s", 11, kNoon, Json{{"money", 60}});
    const game::Replay attempt = firstAttempt(s);
    ASSERT_FALSE(attempt.poses.empty());
    game::Replay raced = attempt;
    raced.ghost = game::ghostTrackOf(attempt);
    ASSERT_EQ(raced.ghost.size(), attempt.poses.size() - attempt.startFrame);

    auto& shell = s.shell();
    auto& world = shell.world();
    ASSERT_EQ(shell.playback().start(world, raced), "");
    const game::Ghost* ghost = ghostOf(s);
    ASSERT_NE(ghost, nullptr);
    std::size_t shown = 0, onTheCar = 0, linksChecked = 0;
    int lastFrame = -1;
    bool goneAfter = false;
    std::vector<float> alphas;
    std::vector<int> linkFrames; // frames each car of the ghost's chain has been shown
    auto& settings = game::AccessibilitySettings::of(world);
    using Setting = game::AccessibilitySettings::Setting;
    for (int i = 0; i < 80 * 600 && !shell.playback().finished(); ++i) {
        shell.step(1.0f / 80);
        const game::GameCore* core = game::GameCore::instance.get();
        ASSERT_TRUE(core && core->player);
        if (const game::ReplayPose* p = ghost->pose()) {
            ++shown;
            EXPECT_EQ(ghost->frame(), lastFrame + 1) << "one recorded frame a frame";
            lastFrame = ghost->frame();
            onTheCar += *p == game::ReplayPose::of(core->player->position(), core->player->rotation(), core->snake_length);
            ASSERT_TRUE(ghost->car && ghost->car->activeSelf());
            EXPECT_NEAR(glm::distance(ghost->car->position(), p->position()), 0.0f, 1e-4f);
            // Each car of its chain near the chain's car in the same place (once that one has
            // left its spot: it joins at its next fixed step, the ghost's at once).
            linkFrames.resize(ghost->chain.size());
            for (std::size_t k = 0; k < ghost->chain.size(); ++k) {
                linkFrames[k] = ghost->chain[k]->activeSelf() ? linkFrames[k] + 1 : 0;
                if (linkFrames[k] < 3) continue;
                for (const auto* f : world.findComponents<game::FollowerController>())
                    if (f->follow && f->pos_in_queue == static_cast<int>(k) + 1) {
                        const glm::vec3 a = ghost->chain[k]->position(), b = f->object().position();
                        EXPECT_LT(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 0.6f) << "link " << k + 1;
                        ++linksChecked;
                    }
            }
            alphas.push_back(ghost->alpha());
            // A second's worth of frames each: as it is, under reduced motion, colour-safe.
            if (shown == 160) settings.set(Setting::ReducedMotion, true, world.prefs());
            if (shown == 320) settings.set(Setting::ColourSafe, true, world.prefs());
            if (shown == 100 || shown == 400) lookOf(*ghost, shown == 400);
        } else if (lastFrame >= 0) {
            goneAfter = !ghost->car->activeSelf();
            for (const auto& link : ghost->chain) goneAfter = goneAfter && !link->activeSelf();
            break;
        }
    }
    EXPECT_EQ(shown, raced.ghost.size()) << "from the set-off frame to the crash frame";
    EXPECT_EQ(onTheCar, shown);
    EXPECT_GT(linksChecked, 0u);
    EXPECT_TRUE(goneAfter);
    while (!shell.playback().finished()) shell.step(1.0f / 80);
    EXPECT_TRUE(shell.playback().matched());
    EXPECT_EQ(shell.playback().score(), attempt.score);

    ASSERT_GT(alphas.size(), 400u);
    const auto [lo, hi] = std::minmax_element(alphas.begin(), alphas.begin() + 160);
    EXPECT_GT(*hi - *lo, 0.1f) << "it breathes";
    EXPECT_LE(*hi, game::Ghost::kAlpha + game::Ghost::kBreath + 1e-4f);
    for (std::size_t i = 161; i < alphas.size(); ++i) ASSERT_EQ(alphas[i], game::Ghost::kAlpha) << "still under reduced motion";
}

// The same round raced with the ghost and with the ghost turned off gives the same recording:
// the ghost changes nothing of the round. Turned off, no ghost is built at all.
TEST(DailyGhost, TheNoGhostSettingRacesAloneAndTheRoundIsTheSameEitherWay) {
    std::string best;
    {
        Session first("first", 11, kNoon, Json{{"money", 60}});
        firstAttempt(first);
        std::ifstream in(first.data() / game::ReplayRecorder::kDailyBestFileName, std::ios::binary);
        best.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(best.empty());
    game::Replay rounds[2];
    for (int noGhost = 0; noGhost < 2; ++noGhost) {
        SCOPED_TRACE(noGhost ? "no ghost" : "with the ghost");
        Session s(noGhost ? "off" : "on", 11, kNoon, Json{{"money", 60}, {"no_ghost", noGhost}});
        std::ofstream(s.data() / game::ReplayRecorder::kDailyBestFileName, std::ios::binary) << best;
        s.ok("click btn_daily");
        s.ok("frames 5");
        EXPECT_EQ(ghostOf(s) == nullptr, noGhost == 1);
        s.playToGameOver();
        rounds[noGhost] = s.lastRound();
    }
    EXPECT_FALSE(rounds[0].ghost.empty());
    EXPECT_TRUE(rounds[1].ghost.empty());
    rounds[0].ghost = {};
    EXPECT_EQ(rounds[0], rounds[1]);
}

// A day's best that cannot drive gives a round without a ghost, and the log says why.
TEST(DailyGhost, ADamagedOrEditedDayBestRunsTheRoundWithoutAGhost) {
    game::Replay noPoses;
    noPoses.daily = 20270102;
    noPoses.readyFrame = 1;
    noPoses.startFrame = 2;
    noPoses.frames.assign(10, {1.0f / 80, false, false});
    const auto edited = game::serialiseReplay(noPoses);
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"not a replay", "QVRP, then a hand-edit", "the replay is damaged"},
        {"a day's best without poses", std::string(edited.begin(), edited.end()), "holds no poses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s("s", 11, kNoon, Json{{"money", 60}});
        std::ofstream(s.data() / game::ReplayRecorder::kDailyBestFileName, std::ios::binary) << c.bytes;
        s.ok("click btn_daily");
        s.ok("frames 5");
        const Json st = s.state();
        bool said = false;
        for (const auto& line : st["log"]) {
            const std::string text = line.dump();
            said = said || (text.find("Ghost: none this round") != std::string::npos && text.find(c.logged) != std::string::npos);
        }
        EXPECT_TRUE(said) << st["log"].dump();
        EXPECT_EQ(ghostOf(s), nullptr);
        s.ok("autopilot on");
        s.ok("frames 400");
        EXPECT_TRUE(s.game()["ghost"].is_null());
        EXPECT_EQ(s.game()["daily"], "2027-01-02");
    }
}

} // namespace
