#pragma once
// The options of a headless, scripted session as the app tests run it: the control channel's
// fixed frames, a fixed seed and wall clock, a data folder of the test's own, a quiet log.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/AppShell.h"
#include "app/Options.h"
#include "app/desktop/HeadlessPlatform.h"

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

// A shell on the platform the desktop build chooses for the options (headless ones: the
// headless platform).
inline std::unique_ptr<app::AppShell> openShell(const app::Options& o) {
    return std::make_unique<app::AppShell>(app::desktopBuildPlatform(o), o);
}
