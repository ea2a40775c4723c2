/*
 * Plays seeded rounds one after another, each in its own application shell with its own data
 * folder, then sorts the scores for the median. The rounds must not overlap, because the game
 * controller is read through one global instance.
 */
#include "app/desktop/AutopilotTrial.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app/ControlChannel.h"
#include "app/desktop/HeadlessPlatform.h"
#include "app/AppShell.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace app {

TrialResult runAutopilotTrial(std::uint32_t firstSeed, int rounds, std::uint64_t maxFrames,
                              const std::filesystem::path& folder) {
    TrialResult result;
    for (int i = 0; i < rounds; ++i) {
        TrialRound round;
        // Unsigned arithmetic wraps, so the seed after 4294967295 is 0.
        round.seed = firstSeed + static_cast<std::uint32_t>(i);
        const auto data = folder / ("round-" + std::to_string(round.seed));
        std::error_code ec;
        // Leftovers of an earlier trial would carry saved progress into this round. The error code
        // keeps a failed removal from throwing.
        std::filesystem::remove_all(data, ec);
        {
            // This block ends the shell's life before the folder is deleted below, so the session
            // is gone by then.
            Options o;
            o.headless = true;
            o.autopilot = true;
            o.seed = round.seed;
            o.dataDir = data.string();
            o.logToStderr = false;
            AppShell shell(std::make_unique<HeadlessPlatform>(o), o);
            engine::World& world = shell.world();
            for (std::uint64_t f = 0; f < maxFrames; ++f) {
                shell.step(ControlChannel::kFrameSeconds);
                const game::GameCore* core = game::GameCore::instance.get();
                // Kept up to date each frame, so a round stopped by the frame limit also has its
                // score.
                if (core) round.score = core->score;
                if (core && core->gameover) {
                    round.crashed = true;
                    break;
                }
            }
            round.frames = world.time().frameCount();
        }
        std::filesystem::remove_all(data, ec);
        result.rounds.push_back(round);
    }
    std::vector<int> scores;
    for (const auto& r : result.rounds) scores.push_back(r.score);
    std::sort(scores.begin(), scores.end());
    if (!scores.empty()) {
        const std::size_t n = scores.size();
        // Scores 3, 5, 8, 10 give (5 + 8) / 2.0 = 6.5. With no rounds the median stays 0.
        result.median = n % 2 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
    }
    return result;
}

std::string describeTrial(const TrialResult& result) {
    std::string out;
    char line[128];
    for (const auto& r : result.rounds) {
        std::snprintf(line, sizeof line, "seed %u: score %d after %llu frames%s\n", r.seed, r.score,
                      static_cast<unsigned long long>(r.frames), r.crashed ? "" : " (frame limit)");
        out += line;
    }
    std::snprintf(line, sizeof line, "median score over %zu rounds: %g\n", result.rounds.size(), result.median);
    out += line;
    return out;
}

} // namespace app
