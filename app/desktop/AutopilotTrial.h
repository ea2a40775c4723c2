#pragma once
// Measures the autopilot: seeded rounds played headless, each in a fresh session, and the
// median score. `quorvane --autopilot-trial N` runs it; the tests run a short one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct TrialRound {
    std::uint32_t seed = 0;
    int score = 0;
    std::uint64_t frames = 0;   // frames the session ran
    bool crashed = false;       // the round ended in a crash (not at the frame limit)
};

struct TrialResult {
    std::vector<TrialRound> rounds;
    double median = 0;
};

// Plays `rounds` rounds with seeds firstSeed, firstSeed + 1, ...: each a fresh headless session
// (its own data folder under `folder`, removed afterwards) in which the autopilot taps through
// the screens and drives until the crash, or until maxFrames frames have run.
TrialResult runAutopilotTrial(std::uint32_t firstSeed, int rounds, std::uint64_t maxFrames,
                              const std::filesystem::path& folder);

// One line per round and the median, for people.
std::string describeTrial(const TrialResult& result);

} // namespace app
