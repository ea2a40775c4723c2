// The same seed and the same inputs give the same round, byte for byte: in two runs, and in a
// headless and a windowed run (rendering and the window change nothing the game computes).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Backends.h"
#include "app/ControlChannel.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "HeadlessOptions.h"

namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kScript = {
    "frames 30",  "click btn_play", "frames 90",  "click btn_consent_personalised", "click btn_how_to_play",
    "state",      "autopilot on",   "frames 240", "state",
    "key a down", "frames 20",      "key a up",   "clock 30",   "frames 240",   "state",
};

// The answers to the script, each `state` without its log (which names the backends).
std::vector<std::string> play(bool windowed, bool& skipped) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("quorvane-determinism-" + std::to_string(::getpid()) + (windowed ? "-w" : "-h"));
    std::filesystem::remove_all(data);
    app::Options o;
    o.headless = !windowed;
    o.control = true;
    o.seed = 21;
    o.dataDir = data.string();
    o.clock = "2026-12-23T10:00:00";
    o.language = "English";
    o.logToStderr = false;
    std::vector<std::string> answers;
    std::unique_ptr<app::AppShell> session;
    try {
        session = openShell(o);
    } catch (const app::StartupError&) {
        skipped = true;
        return answers;
    }
    app::ControlChannel channel(*session);
    for (const auto& line : kScript) {
        Json a = Json::parse(channel.execute(line));
        if (a.contains("state")) a["state"].erase("log");
        answers.push_back(a.dump());
    }
    session.reset();
    std::filesystem::remove_all(data);
    return answers;
}

void expectSame(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "answer to " << kScript[i];
}

TEST(Determinism, TwoHeadlessRunsPlayTheSameRound) {
    bool skipped = false;
    const auto first = play(false, skipped);
    const auto second = play(false, skipped);
    expectSame(first, second);
    // The round moved: the state after the autopilot's frames is not the one before.
    EXPECT_NE(first[5], first[8]);
}

TEST(Determinism, HeadlessAndWindowedPlayTheSameRound) {
    bool skipped = false;
    const auto windowed = play(true, skipped);
    if (skipped) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    expectSame(play(false, skipped), windowed);
}

} // namespace
