#include "app/GameApp.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/World.h"

namespace app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 80.0f;

std::filesystem::path defaultDataDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quorvane";
    return std::filesystem::current_path() / "quorvane-data";
}

// The start-up scene until the game's own scenes exist: an empty scene.
void buildStartup(engine::World&) {}

} // namespace

int runGame(const Options& options) {
    engine::World world;
    const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!world.log().openFile(dataDir / "quorvane.log"))
        world.log().warning("log file could not be opened in " + dataDir.string());
    world.setPreferences(std::make_unique<engine::JsonFilePreferences>(dataDir / "prefs.json", world.log()));
    const auto seed = options.seed.value_or(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    world.setRandom(std::make_unique<engine::SeededRandom>(seed));

    world.registerScene("startup", buildStartup);
    world.loadScene("startup");
    world.log().info("quorvane started headless, seed " + std::to_string(seed));

    const std::uint64_t frames = options.frames.value_or(1);
    for (std::uint64_t i = 0; i < frames && !world.app().quitRequested(); ++i) world.runFrame(kHeadlessFrame);
    world.log().info("quorvane ran " + std::to_string(world.time().frameCount()) + " frames");
    return 0;
}

} // namespace app
