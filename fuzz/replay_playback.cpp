// A replay file, as any bytes, read from a file and played back in a headless game: reading
// refuses or accepts it as parsing the bytes does, and an accepted one plays to its end within
// its own frames and a time limit (a crafted count must never hang or kill the game). The input
// gets a correct CRC-32, so that the search spends its time past the check sum.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "app/AppShell.h"
#include "app/Options.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "game/replay/ReplayFile.h"

namespace {

constexpr float kFrame = 1.0f / 80.0f;
// Well over the slowest playback of a fuzz input under the sanitizers; a hang is far beyond it.
constexpr double kMaxSeconds = 8.0;

app::AppShell& session() {
    static std::unique_ptr<app::AppShell> s = [] {
        app::Options o;
        o.headless = true;
        o.seed = 1;
        o.clock = "2026-12-23T10:00:00";
        o.dataDir = (fuzz::scratchFolder() / "data").string();
        o.logToStderr = false;
        return std::make_unique<app::AppShell>(app::desktopBuildPlatform(o), o);
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t crc = game::replayCheckSum(sealed);
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));

    const auto file = fuzz::scratchFolder() / "input.replay";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
    const game::ReplayParse read = game::readReplayFile(file);
    const game::ReplayParse parsed = game::parseReplay(sealed);
    if (read.replay.has_value() != parsed.replay.has_value()) fuzz::fail("reading the file and parsing its bytes differ");
    if (!read.replay) {
        if (read.error.empty()) fuzz::fail("a refused replay without a reason");
        return 0;
    }
    if (!(*read.replay == *parsed.replay)) fuzz::fail("reading the file and parsing its bytes give other replays");

    app::AppShell& s = session();
    const std::size_t frames = read.replay->frames.size();
    const auto began = std::chrono::steady_clock::now();
    if (!s.playback().start(s.world(), *read.replay).empty()) fuzz::fail("a headless game could not play a replay");
    // Every recorded frame runs once (the title's at the start), then the replay concludes.
    std::size_t steps = 0;
    while (s.playback().active()) {
        if (steps++ > frames + 1) fuzz::fail("the playback runs past the replay's frames");
        s.step(kFrame);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > kMaxSeconds)
            fuzz::fail("the playback takes too long");
    }
    return 0;
}
