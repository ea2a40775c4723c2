// The game as a process: two games on one data folder, the signals that end it, a control reader
// that goes away, and replay files that must be refused rather than hang or kill the game. Each
// runs the real executable, with a time limit that kills a game that hangs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "GameProcess.h"
#include "ScratchDir.h"
#include "game/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Windows can be opened: a build with them, and a display.
bool hasDisplay() {
    if (!QUORVANE_WINDOWS) return false;
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::vector<std::string> headless(const fs::path& data, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"--headless", "--seed", "1", "--clock", "2026-12-23T10:00:00", "--data-dir", data.string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

constexpr const char* kWillNotSave = "another Quorvane is using this data folder; this game will not save";

// Control lines that play one round to its game-over screen: past the consent question, play,
// the hint away, and the car left to run off the arena.
constexpr const char* kOneRound[] = {"frames 100", "click btn_consent_personalised", "click btn_play",
                                     "click btn_how_to_play", "frames 2000", "state"};

// Sends a round's lines; true once the game-over screen is up. The state's answer ends with its
// log, so once that has come the game's part before it is complete.
bool playOneRound(GameProcess& game) {
    for (const char* line : kOneRound) game.send(line);
    if (!game.waitForOutput("\"log\":", std::chrono::seconds(90))) return false;
    return game.output().find("\"gameover_shown\":true") != std::string::npos;
}

TEST(GameProcess, ASecondGameOnADataFolderSavesNothingAndAHeadlessOneRefuses) {
    ScratchDir data("two_games");
    GameProcess owner(headless(data, {"--control"}));
    ASSERT_TRUE(owner.started());
    ASSERT_TRUE(playOneRound(owner)) << owner.errors();
    const std::string saved = readFile(data.path() / "prefs.json");
    const std::string ownersRound = readFile(data.path() / "last-round.replay");
    ASSERT_FALSE(ownersRound.empty());

    GameProcess refused(headless(data, {"--frames", "5"}));
    EXPECT_EQ(refused.wait(), 2);
    EXPECT_NE(refused.errors().find("another Quorvane is using the data folder"), std::string::npos) << refused.errors();

    std::vector<std::vector<std::string>> sharing = {headless(data, {"--frames", "400", "--autopilot", "--share-data-dir"})};
    if (hasDisplay()) sharing.push_back({"--frames", "40", "--window", "540x960", "--data-dir", data.path().string()});
    for (const auto& args : sharing) {
        GameProcess second(args);
        EXPECT_EQ(second.wait(), 0) << second.errors();
        EXPECT_NE(second.errors().find(kWillNotSave), std::string::npos) << second.errors();
        if (args[0] != "--headless") {
            EXPECT_NE(second.errors().find(std::string("told the player: ") + kWillNotSave), std::string::npos)
                << "said on screen too";
        }
        EXPECT_EQ(readFile(data.path() / "prefs.json"), saved) << "the owner's progress is untouched";
        EXPECT_FALSE(fs::exists(data.path() / "window.json"));
        EXPECT_EQ(readFile(data.path() / "last-round.replay"), ownersRound) << "the owner's last round is untouched";
        // Only a window captures a share picture: the windowed second game is the case for this.
        EXPECT_FALSE(fs::exists(data.path() / "quorvanescreenshot.png")) << "the share picture is the second game's own";
    }

    // A second game that plays a whole round keeps its replay apart, and that folder goes with it.
    GameProcess player(headless(data, {"--control", "--share-data-dir"}));
    ASSERT_TRUE(player.started());
    EXPECT_TRUE(playOneRound(player)) << player.errors();
    player.send("quit");
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_EQ(readFile(data.path() / "last-round.replay"), ownersRound) << "the owner's last round is untouched";
    EXPECT_EQ(readFile(data.path() / "prefs.json"), saved);
    const std::string said = "its last round and share picture go to ";
    const auto at = player.errors().find(said);
    ASSERT_NE(at, std::string::npos) << player.errors();
    const std::string apart = player.errors().substr(at + said.size(), player.errors().find(' ', at + said.size()) - at - said.size());
    EXPECT_NE(fs::path(apart).parent_path(), data.path());
    EXPECT_FALSE(fs::exists(apart)) << apart << " is removed when the game ends";

    owner.send("quit");
    EXPECT_EQ(owner.wait(), 0);
    // The lock went with the owner.
    GameProcess next(headless(data, {"--frames", "5"}));
    EXPECT_EQ(next.wait(), 0) << next.errors();
}

// SIGTERM, SIGINT and SIGHUP end the game as a quit does: the last save, the last log line, and
// the exit code 128 + the signal's number; running freely, waiting for a control line, windowed.
TEST(GameProcess, QuitSignalsEndTheGameLikeAQuit) {
    enum class Mode { Free, Control, Windowed };
    for (Mode mode : {Mode::Free, Mode::Control, Mode::Windowed}) {
        if (mode == Mode::Windowed && !hasDisplay()) continue;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " " + strsignal(signal));
            ScratchDir data("signals");
            std::vector<std::string> args = headless(data);
            if (mode == Mode::Control) args.push_back("--control");
            if (mode == Mode::Windowed) args = {"--window", "540x960", "--data-dir", data.path().string()};
            GameProcess game(args);
            ASSERT_TRUE(game.waitForError("data in")) << game.errors();
            if (mode == Mode::Control) {
                game.send("frames 10");
                ASSERT_TRUE(game.waitForOutput("\n"));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            ::kill(game.pid(), signal);
            EXPECT_EQ(game.wait(), 128 + signal) << game.errors();
            const std::string& log = game.errors();
            const auto ending = log.find(std::string("ending on SIG") + sigabbrev_np(signal));
            const auto last = log.find("quorvane ran");
            EXPECT_NE(ending, std::string::npos) << log;
            EXPECT_NE(last, std::string::npos) << log;
            EXPECT_LT(ending, last);
            EXPECT_EQ(log.find("the last save failed"), std::string::npos);
            EXPECT_TRUE(fs::exists(data.path() / "prefs.json"));
            if (mode == Mode::Windowed) {
                EXPECT_TRUE(fs::exists(data.path() / "window.json"));
            }
        }
    }
}

TEST(GameProcess, AReaderThatClosesTheControlOutputEndsTheSessionAfterTheLastSave) {
    ScratchDir data("closed_output");
    GameProcess game(headless(data, {"--control"}));
    ASSERT_TRUE(game.waitForError("data in"));
    game.closeOutput();
    for (int i = 0; i < 50; ++i) game.send("frames 1");
    EXPECT_EQ(game.wait(), 0) << game.errors();
    const std::string& log = game.errors();
    const auto closed = log.find("Control: the output was closed; the session ends");
    EXPECT_NE(closed, std::string::npos) << log;
    EXPECT_LT(closed, log.find("quorvane ran"));
    EXPECT_TRUE(fs::exists(data.path() / "prefs.json"));
}

// Files that are not a replay a round could leave: refused at once with exit code 2 and the reason.
TEST(GameProcess, AReplayThatIsNoRoundsIsRefusedWithItsReason) {
    ScratchDir data("bad_replays");
    const fs::path folder = data.path() / "a folder";
    fs::create_directories(folder);
    const fs::path fifo = data.path() / "a pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path huge = data.path() / "huge.replay";
    std::ofstream(huge) << "QVRP";
    fs::resize_file(huge, game::Replay::kMaxFileBytes + 1); // sparse: nothing is written
    game::Replay crafted;
    crafted.readyFrame = 1;
    crafted.startFrame = 2;
    crafted.frames.assign(3, {1.0f / 80, false, false});
    crafted.drawsAtLoad = crafted.drawsAtReady = std::uint64_t(1) << 62; // with a correct check sum
    const auto bytes = game::serialiseReplay(crafted);
    const fs::path draws = data.path() / "draws.replay";
    std::ofstream(draws, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::pair<fs::path, const char*> cases[] = {
        {folder, "not a regular file"},
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"/proc/self/mem", "cannot read it"},
        {huge, "larger than any replay"},
        {draws, "values no round can have"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.string());
        GameProcess game(headless(data, {"--replay", file.string()}));
        EXPECT_EQ(game.wait(std::chrono::seconds(30)), 2) << game.errors();
        EXPECT_NE(game.errors().find(reason), std::string::npos) << game.errors();
    }
}

TEST(GameProcess, AScreenshotThatCannotBeWrittenExitsWithOne) {
    if (!hasDisplay()) GTEST_SKIP() << "needs a display";
    ScratchDir data("screenshot");
    const fs::path taken = data.path() / "taken.png";
    fs::create_directories(taken);
    GameProcess game({"--frames", "3", "--window", "540x960", "--data-dir", data.path().string(), "--screenshot", taken.string()});
    EXPECT_EQ(game.wait(), 1) << game.errors();
    EXPECT_NE(game.errors().find("quorvane: --screenshot: "), std::string::npos) << game.errors();
    EXPECT_NE(game.errors().find("not a regular file"), std::string::npos) << game.errors();
    EXPECT_TRUE(fs::is_directory(taken));
}

} // namespace
