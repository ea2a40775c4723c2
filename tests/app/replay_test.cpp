// Instant replay: a recorded round plays back to the same score and crash tile, also after the
// file was written and read again and whatever was done on the title first; a replay leaves
// the player's progress alone; damaged files are refused with the reason.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Options.h"
#include "HeadlessOptions.h"
#include "ReplayBytes.h"
#include "TestPlatform.h"
#include "app/UiTap.h"
#include "app/desktop/GameApp.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayReturn.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 80.0f;

// The autopilot plays the round (at most ten minutes) to its game-over screen, then lets go of the
// steering; the round's core, or null when no game-over screen came.
game::GameCore* playToGameOver(app::AppShell& session) {
    session.autopilot().setEnabled(true);
    game::GameCore* core = nullptr;
    for (int i = 0; i < 80 * 600 && !(core && core->gameover_shown); ++i) {
        session.step(kFrame);
        core = game::GameCore::instance.get();
    }
    session.autopilot().setEnabled(false);
    if (!core || !core->gameover_shown) return nullptr;
    session.step(kFrame);
    return core;
}

fs::path scratch(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::temp_directory_path() /
           ("quorvane-replay-" + std::string(info->name()) + "-" + tag + "-" + std::to_string(::getpid()));
}

// The rounds are played by the test itself, not through a control channel.
app::Options headless(const fs::path& data, std::uint32_t seed) {
    app::Options o = headlessTestOptions(data, seed);
    o.control = false;
    o.clock = "2026-12-24T01:30:00";
    return o;
}

struct Round {
    int score = 0;
    glm::ivec2 crashTile{-1, -1};
    game::Replay replay;
};

// One autopilot round after `idle` frames on the title: its score, where it crashed, and the
// replay it left in the data folder.
// With `rounds` above 1 the autopilot plays again from the game-over screen, and the last
// round's replay is kept.
Round playRound(const fs::path& data, std::uint32_t seed, int idle, int rounds = 1) {
    Round r;
    const auto sessionShell = openShell(headless(data, seed));
    app::AppShell& session = *sessionShell;
    for (int i = 0; i < idle; ++i) session.step(kFrame);
    session.autopilot().setEnabled(true);
    for (int round = 0; round < rounds; ++round) {
        bool crashed = false;
        // The game-over screen of the round before is gone once the next scene is up.
        for (int i = 0; i < 80 * 5 && game::GameCore::instance->gameover_shown; ++i) session.step(kFrame);
        for (int i = 0; i < 80 * 600; ++i) {
            session.step(kFrame);
            const game::GameCore* core = game::GameCore::instance.get();
            if (core && core->gameover && !crashed) {
                crashed = true;
                r.crashTile = game::arenaTileAt(core->player->position());
            }
            if (core && core->gameover_shown) {
                r.score = core->score;
                break;
            }
        }
    }
    auto parsed = game::readReplayFile(data / game::ReplayRecorder::kFileName);
    EXPECT_TRUE(parsed.replay) << parsed.error;
    if (parsed.replay) r.replay = *parsed.replay;
    return r;
}

// Different waits on the title (and so different steps and phases before the round), the
// consent question holding time on the title or over the hint. The longer waits leave the heap in
// another state than a replay finds it: nothing of the simulation may depend on where the
// physics' memory lies (as a tree broadphase that orders its nodes by address does). One case a
// test, so that ctest runs them side by side (each plays a whole round twice).
struct TitleWait {
    std::uint32_t seed;
    int idle;
    int rounds = 1; // more: the last of them, started with "play again" from the one before
};

class ReplayEquality : public ::testing::TestWithParam<TitleWait> {};

TEST_P(ReplayEquality, PlaysBackToTheSameScoreAndCrashTile) {
    const TitleWait c = GetParam();
    const std::string tag = std::to_string(c.seed) + "-" + std::to_string(c.idle) + "-" + std::to_string(c.rounds);
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.idle) + " frames on the title");
    const fs::path data = scratch(tag);
    fs::remove_all(data);
    const Round round = playRound(data, c.seed, c.idle, c.rounds);
    ASSERT_GT(round.replay.frames.size(), 100u);
    EXPECT_EQ(round.replay.score, round.score);
    EXPECT_EQ(game::arenaTileAt(round.replay.crashPosition), round.crashTile);
    // A few bytes a frame.
    EXPECT_LT(fs::file_size(data / game::ReplayRecorder::kFileName), 2 * round.replay.frames.size() + 200);

    // Played back in a fresh process-like session of another seed, from the file.
    const fs::path other = scratch(tag + "-playback");
    fs::remove_all(other);
    app::Options o = headless(other, c.seed + 1000);
    o.replayFile = (data / game::ReplayRecorder::kFileName).string();
    const auto playbackShell = openShell(o);
    app::AppShell& playback = *playbackShell;
    ASSERT_EQ(playback.playback().start(playback.world(), round.replay), "");
    EXPECT_TRUE(game::PlayMode::of(playback.world()).replaying);
    while (!playback.playback().finished()) playback.step(kFrame);
    EXPECT_TRUE(playback.playback().matched());
    EXPECT_EQ(playback.playback().score(), round.score);
    fs::remove_all(data);
    fs::remove_all(other);
}

INSTANTIATE_TEST_SUITE_P(TitleWaits, ReplayEquality,
                         ::testing::Values(TitleWait{3, 30}, TitleWait{5, 300}, TitleWait{9, 30}, TitleWait{4, 217},
                                           TitleWait{7, 120}, TitleWait{6, 300}, TitleWait{9, 1000},
                                           TitleWait{4, 1000}, TitleWait{3, 30, 2}, TitleWait{8, 120, 3}),
                         [](const ::testing::TestParamInfo<TitleWait>& info) {
                             return "seed" + std::to_string(info.param.seed) + "_wait" +
                                    std::to_string(info.param.idle) +
                                    (info.param.rounds > 1 ? "_round" + std::to_string(info.param.rounds) : "");
                         });

// The player leaving the window, or pressing start, while a replay plays: the replay plays on
// (a pause would make it another round).
TEST(Replay, NeitherAFocusLossNorStartPausesAReplay) {
    const fs::path data = scratch("focus"), other = scratch("focus-playback");
    fs::remove_all(data);
    fs::remove_all(other);
    const Round round = playRound(data, 3, 30);
    app::Options o = headless(other, 77);
    const auto playbackShell = openShell(o);
    app::AppShell& playback = *playbackShell;
    ASSERT_EQ(playback.playback().start(playback.world(), round.replay), "");
    for (int i = 0; i < 200 && !playback.playback().finished(); ++i) playback.step(kFrame);
    auto& in = playback.world().input();
    in.queueFocusLost();
    playback.step(kFrame);
    in.queuePad(engine::PadButton::Start, true);
    playback.step(kFrame);
    in.queuePad(engine::PadButton::Start, false);
    const game::GameCore* core = game::GameCore::instance.get();
    ASSERT_TRUE(core);
    EXPECT_FALSE(core->pnl_pause && core->pnl_pause->activeInHierarchy());
    while (!playback.playback().finished()) playback.step(kFrame);
    EXPECT_TRUE(playback.playback().matched());
    EXPECT_EQ(playback.playback().score(), round.score);
    fs::remove_all(data);
    fs::remove_all(other);
}

// Each case's bytes (what, bytes, mention) are refused with a reason that mentions `mention`.
template <class Cases>
void expectRefused(const Cases& cases) {
    for (const auto& c : cases) {
        const auto parsed = game::parseReplay(c.bytes);
        EXPECT_FALSE(parsed.replay) << c.what;
        EXPECT_NE(parsed.error.find(c.mention), std::string::npos) << c.what << ": " << parsed.error;
    }
}

TEST(Replay, FileRoundTripsAndDamageIsRefusedWithTheReason) {
    game::Replay r;
    r.seed = 77;
    r.drawsAtLoad = 400;
    r.drawsAtReady = 452;
    r.stepRemainder = 0.0075;
    r.character = 3;
    r.readyFrame = 2;
    r.startFrame = 5;
    r.score = 12;
    r.crashPosition = {4, 1, 7};
    for (int i = 0; i < 50; ++i) r.frames.push_back({i < 30 ? kFrame : 1.0f / 60, i % 3 == 0, i % 5 == 0});
    const std::vector<std::uint8_t> bytes = game::serialiseReplay(r);
    const auto back = game::parseReplay(bytes);
    ASSERT_TRUE(back.replay) << back.error;
    EXPECT_EQ(*back.replay, r);
    EXPECT_LT(bytes.size(), 150u) << "a byte a frame, and the frame time only when it changes";

    struct Case { const char* what; std::vector<std::uint8_t> bytes; const char* mention; };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a replay"});
    cases.push_back({"another file", {'P', 'N', 'G', ' ', 1, 2, 3, 4, 5, 6, 7}, "not a replay"});
    auto flipped = bytes;
    flipped[40] ^= 0x10;
    cases.push_back({"a flipped bit", flipped, "damaged"});
    cases.push_back({"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 60), "damaged"});
    auto newer = game::serialiseReplay(r);
    newer[4] = 9; // the version, resealed so that only it is wrong
    cases.push_back({"another version", resealed(newer), "version 9"});
    expectRefused(cases);
}

// A daily round keeps a pose a frame up to its crash and the ghost it raced against; both come
// back from the file, older files still read (to the same round without them), and damage in the
// new parts is refused with the reason.
TEST(Replay, PosesAndGhostRoundTripOlderVersionsStillReadAndDamageIsRefused) {
    game::Replay r;
    r.seed = 77;
    r.drawsAtLoad = 400;
    r.drawsAtReady = 452;
    r.character = 2;
    r.daily = 20270102;
    r.readyFrame = 2;
    r.startFrame = 5;
    r.score = 9;
    for (int i = 0; i < 40; ++i) r.frames.push_back({kFrame, i % 4 == 0, false});
    for (int i = 0; i < 30; ++i)
        r.poses.push_back(game::ReplayPose::of({i * 0.1f - 1, 0, 8.9f - i * 0.3f}, glm::angleAxis(i * 0.2f, glm::vec3(0, 1, 0)), i / 10));
    r.ghost.character = 4;
    for (int i = 0; i < 20; ++i) {
        r.ghost.seconds.push_back(i < 12 ? kFrame : 1.0f / 60);
        r.ghost.poses.push_back(game::ReplayPose::of({-8.9f + i * 0.5f, 0, 0.25f}, glm::quat(1, 0, 0, 0), i / 4));
    }
    const std::vector<std::uint8_t> bytes = game::serialiseReplay(r);
    const auto back = game::parseReplay(bytes);
    ASSERT_TRUE(back.replay) << back.error;
    EXPECT_EQ(*back.replay, r);
    // Seven bytes a pose, eight a ghost's frame and four more when its time changes.
    game::Replay plain = r;
    plain.poses.clear();
    plain.ghost = {};
    const std::size_t ghostBytes = 20 * 8 + 2 * 4;
    EXPECT_EQ(bytes.size(), game::serialiseReplay(plain).size() + 30 * 7 + ghostBytes);

    // A pose keeps the ground position to 1/256 and the heading to 1/65536 of a turn.
    const game::ReplayPose p = game::ReplayPose::of({3.3f, 0.7f, -8.95f}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)), 300);
    EXPECT_NEAR(p.position().x, 3.3f, 1.0f / 512);
    EXPECT_NEAR(p.position().z, -8.95f, 1.0f / 512);
    EXPECT_NEAR(p.headingDegrees(), 270.0f, 0.01f);
    EXPECT_EQ(p.chain, 255) << "a longer chain is kept as the longest a pose holds";
    EXPECT_NEAR(glm::dot(p.rotation() * glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);

    {
        const auto v2 = game::parseReplay(olderFile(r, 2));
        ASSERT_TRUE(v2.replay) << v2.error;
        EXPECT_EQ(*v2.replay, plain);
        const auto v1 = game::parseReplay(olderFile(r, 1));
        ASSERT_TRUE(v1.replay) << v1.error;
        game::Replay normal = plain;
        normal.daily = 0;
        EXPECT_EQ(*v1.replay, normal);
    }

    // Where the new parts lie, counted from the check sum at the end.
    const std::size_t ghostAt = bytes.size() - 4 - ghostBytes;
    const std::size_t ghostCarAt = ghostAt - 8, ghostCountAt = ghostAt - 4, posesAt = ghostCarAt - 30 * 7 - 4;
    auto edited = [&](std::size_t at, std::uint32_t value, int width) {
        auto b = bytes;
        for (int k = 0; k < width; ++k) b[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
        return resealed(std::move(b));
    };
    struct Case { const char* what; std::vector<std::uint8_t> bytes; const char* mention; };
    const Case cases[] = {
        {"more poses than frames", edited(posesAt, 41, 4), "values no round can have"},
        {"a ghost's frames without its car", edited(ghostCarAt, 0, 4), "values no round can have"},
        {"a ghost's car of a negative number", edited(ghostCarAt, 0xFFFFFFFF, 4), "values no round can have"},
        {"a ghost's frame of unknown bits", edited(ghostAt, 0x0C, 1), "values no round can have"},
        {"a ghost's first frame without its time", edited(ghostAt, 0, 1), "values no round can have"},
        {"a ghost's frame time beyond a second", edited(ghostAt + 1, 0x40000000, 4), "values no round can have"},
        {"more ghost frames than bytes", edited(ghostCountAt, 0x000FFFFF, 4), "cut short"},
        {"the ghost cut off", resealed([&] { auto b = bytes; b.erase(b.end() - 4 - 9, b.end() - 4); return b; }()), "cut short"},
    };
    expectRefused(cases);
}

// The day's best is replaced only by a better round of the same day.
TEST(Replay, TheDaysBestIsReplacedOnlyWhenBeaten) {
    game::Replay round;
    round.daily = 20270102;
    round.score = 20;
    auto kept = [](std::uint32_t day, int score) {
        game::Replay r;
        r.daily = day;
        r.score = score;
        return game::ReplayParse{r, {}};
    };
    struct Case { const char* what; game::ReplayParse kept; bool replaced; };
    const Case cases[] = {
        {"a lower score that day", kept(20270102, 19), true},
        {"the same score", kept(20270102, 20), false},
        {"a higher score", kept(20270102, 21), false},
        {"the day before's best, higher", kept(20270101, 90), true},
        {"none kept, or unreadable", game::ReplayParse{std::nullopt, "damaged"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(game::ReplayRecorder::replacesDayBest(round, c.kept), c.replaced) << c.what;
    round.daily = 0;
    EXPECT_FALSE(game::ReplayRecorder::replacesDayBest(round, game::ReplayParse{})) << "a normal round";
}

TEST(Replay, ACommandLineReplayOfADamagedFileStopsWithItsReason) {
    const fs::path data = scratch("bad");
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "broken.replay") << "QVRP and then nothing sensible at all";
    app::Options o = headless(data, 1);
    o.replayFile = (data / "broken.replay").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::runGame(o), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.replay: the replay is damaged"), std::string::npos) << err;
    fs::remove_all(data);
}

// Watching the replay from the game-over screen leaves money, best score and launches alone,
// and comes back to the title.
TEST(Replay, WatchingFromTheGameOverScreenChangesNothingKeptAndComesBackToIt) {
    // Watched to its end, and ended early with the back key: either way the game-over screen the
    // player left comes back, as it was.
    for (bool endEarly : {false, true}) {
        SCOPED_TRACE(endEarly ? "ended early" : "watched to the end");
        const fs::path data = scratch(endEarly ? "watch-early" : "watch");
        fs::remove_all(data);
        // On the stand-in platform: the shell runs the replay as it does on a phone.
        const auto sessionShell = app_test::standInShell(headless(data, 4));
        app::AppShell& session = *sessionShell;
        game::GameCore* core = playToGameOver(session);
        ASSERT_TRUE(core);
        session.world().prefs().save();
        auto read = [&] {
            std::ifstream in(data / "prefs.json");
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        const std::string before = read();
        const int money = session.world().prefs().getInt("money", -1);
        const auto screen = game::ReplayReturn::shownBy(*core);
        ASSERT_TRUE(screen);
        ASSERT_GT(screen->score, 0);
        const std::string best = core->t_best_score->text();

        // The player taps "watch replay"; the shell starts it before the next frame.
        const app::UiTap watch = app::findUiTap(session.world(), *session.ui(), "btn_replay");
        ASSERT_TRUE(watch) << watch.error;
        session.world().input().queuePointer(app::tapEvent(engine::PointerEvent::Type::Down, watch.at));
        session.step(kFrame);
        session.world().input().queuePointer(app::tapEvent(engine::PointerEvent::Type::Up, watch.at));
        session.step(kFrame);
        EXPECT_TRUE(game::PlayMode::of(session.world()).replayRequested);
        session.step(kFrame);
        ASSERT_TRUE(session.playback().active());
        EXPECT_FALSE(game::PlayMode::of(session.world()).replayRequested);
        if (endEarly) {
            for (int i = 0; i < 80; ++i) session.step(kFrame);
            // Only the replay's own screen shows, with the round's score as it goes.
            const game::GameCore* replayed = game::GameCore::instance.get();
            ASSERT_TRUE(replayed);
            auto* replayScreen = session.world().find("pnl_replay");
            ASSERT_TRUE(replayScreen);
            EXPECT_TRUE(replayScreen->activeSelf());
            EXPECT_FALSE(replayed->pnl_start->activeSelf());
            auto* shownScore = session.world().find("t_replay_score");
            ASSERT_TRUE(shownScore);
            EXPECT_EQ(shownScore->getComponent<engine::UiText>()->text(), std::to_string(replayed->score));
            session.world().input().queueKey(engine::Key::Escape, true);
            session.step(kFrame);
            session.world().input().queueKey(engine::Key::Escape, false);
        }
        int frames = 0;
        while (session.playback().active() && frames++ < 80 * 600) session.step(kFrame);
        EXPECT_FALSE(session.playback().active()) << "the replay ended";
        EXPECT_FALSE(game::PlayMode::of(session.world()).replaying);
        session.step(kFrame);
        session.step(kFrame);
        EXPECT_EQ(read(), before) << "nothing written while the replay played";
        EXPECT_EQ(session.world().prefs().getInt("money", -1), money);

        core = game::GameCore::instance.get();
        ASSERT_TRUE(core);
        EXPECT_TRUE(core->pnl_gameover->activeSelf()) << "back on the game-over screen";
        EXPECT_FALSE(core->pnl_start->activeSelf());
        EXPECT_FALSE(core->pnl_running->activeSelf());
        const auto after = game::ReplayReturn::shownBy(*core);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->score, screen->score);
        EXPECT_EQ(after->earned, screen->earned);
        EXPECT_EQ(after->newBest, screen->newBest);
        EXPECT_EQ(core->t_final_score->text(), std::to_string(screen->score));
        EXPECT_EQ(core->t_best_score->text(), best);
        EXPECT_EQ(core->money, money);
        // It stays there, and the back key restarts from the title as it does after a round.
        for (int i = 0; i < 80 * 4; ++i) session.step(kFrame);
        EXPECT_TRUE(game::GameCore::instance->pnl_gameover->activeSelf());
        session.world().input().queueKey(engine::Key::Escape, true);
        session.step(kFrame);
        session.world().input().queueKey(engine::Key::Escape, false);
        session.step(kFrame);
        session.step(kFrame);
        ASSERT_TRUE(game::GameCore::instance);
        EXPECT_TRUE(game::GameCore::instance->pnl_start->activeSelf()) << "a fresh scene on the title";
        EXPECT_EQ(game::GameCore::instance->score, 0);
        EXPECT_EQ(session.world().prefs().getInt("money", -1), money);
        fs::remove_all(data);
    }
}

} // namespace

namespace {

// From the game-over screen: "share replay" keeps every copy (a second one of the same local time
// gets a number), and "watch replay" of a file no round can have made says why and stays there.
TEST(Replay, SharedCopiesNeverReplaceEachOtherAndACraftedFileIsNotWatched) {
    const fs::path data = scratch("share");
    fs::remove_all(data);
    const auto shell = openShell(headless(data, 4));
    app::AppShell& session = *shell;
    game::GameCore* core = playToGameOver(session);
    ASSERT_TRUE(core);
    engine::World& w = session.world();
    auto click = [&](const char* name) {
        auto* o = w.find(name);
        ASSERT_TRUE(o) << name;
        o->getComponent<engine::Button>()->onClick.invoke();
        session.step(kFrame);
    };
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string round = read(data / game::ReplayRecorder::kFileName);
    // The wall clock stands still: both copies have the same local time.
    click("btn_share_replay");
    click("btn_share_replay");
    const fs::path copies = data / "replays";
    EXPECT_EQ(read(copies / "round-2026-12-24-013000.replay"), round);
    EXPECT_EQ(read(copies / "round-2026-12-24-013000-2.replay"), round);

    game::Replay crafted;
    crafted.readyFrame = 1;
    crafted.startFrame = 2;
    crafted.frames.assign(3, {kFrame, false, false});
    crafted.drawsAtLoad = crafted.drawsAtReady = std::uint64_t(1) << 62; // with a correct check sum
    const auto bytes = game::serialiseReplay(crafted);
    std::ofstream(data / game::ReplayRecorder::kFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    click("btn_replay");
    for (int i = 0; i < 10; ++i) session.step(kFrame);
    EXPECT_FALSE(session.playback().active());
    auto* notice = w.find("t_replay_notice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->activeInHierarchy());
    const std::string said = notice->getComponent<engine::UiText>()->text();
    EXPECT_EQ(said.rfind("no replay: ", 0), 0u) << said;
    EXPECT_NE(said.find("values no round can have"), std::string::npos) << said;
    EXPECT_TRUE(game::GameCore::instance->pnl_gameover->activeSelf()) << "still on the game-over screen";
    fs::remove_all(data);
}

} // namespace
