#pragma once
// The options of a headless, scripted session as the app tests run it: the control channel's
// fixed frames, a fixed seed and wall clock, a data folder of the test's own, a quiet log.
#include <cstdint>
#include <filesystem>

#include "app/CommandLine.h"

inline app::Options headlessTestOptions(const std::filesystem::path& data, std::uint32_t seed) {
    app::Options o;
    o.headless = true;
    o.control = true;
    o.seed = seed;
    o.dataDir = data.string();
    o.clock = "2026-12-23T10:00:00";
    o.logToStderr = false;
    return o;
}
