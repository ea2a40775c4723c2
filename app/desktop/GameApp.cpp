#include "app/desktop/GameApp.h"

#include <filesystem>
#include <optional>
#include <iostream>

#include "app/desktop/AutopilotTrial.h"
#include "app/ControlChannel.h"
#include "app/desktop/HeadlessPlatform.h"
#include "app/AppShell.h"
#include "engine/core/Preferences.h"
#include "engine/core/WallClock.h"
#include "game/history/HistoryFile.h"
#include "game/replay/ReplayFile.h"
#include "game/save/SaveTransfer.h"
#include "engine/core/World.h"
#include "engine/desktop/FramePacer.h"
#include "engine/desktop/QuitSignals.h"

namespace app {

namespace {

constexpr float kFixedFrame = 1.0f / 80.0f;
// Frames an autopilot trial round may last: ten minutes of play.
constexpr std::uint64_t kTrialFrames = 80 * 600;

// The control channel on standard input and output; the wall clock moves only by its `clock`.
int runControlled(AppShell& shell) {
    ControlChannel channel(shell);
    channel.run(std::cin, std::cout);
    return 0;
}

// Writes --screenshot from the frame just run; false, with the reason on standard error.
bool writeScreenshot(AppShell& shell, const std::string& file) {
    if (shell.screenshot(file)) return true;
    const auto& lines = shell.world().log().lines();
    std::string why = lines.empty() ? "it could not be written" : lines.back();
    if (const auto at = why.find("] "); at != std::string::npos) why.erase(0, at + 2);
    std::cerr << "quorvane: --screenshot: " << why << "\n";
    return false;
}

// The free-running loop.
int runFree(AppShell& shell, const Options& options) {
    engine::World& world = shell.world();
    engine::FramePacer pacer;
    // None: until the game quits. 0 runs no frame: the start-up picture is all that is shown.
    const std::optional<std::uint64_t> limit = options.frames;
    // Scripted runs (headless, or a wall clock given) use a fixed frame time, so they repeat exactly.
    const bool fixedFrames = !shell.windowed() || shell.manualClock();
    for (std::uint64_t frame = 1; !limit || frame <= *limit; ++frame) {
        if (!shell.pollEvents()) break;
        if (world.app().quitRequested() || engine::QuitSignals::received()) break;
        const float dt = fixedFrames ? kFixedFrame : pacer.beginFrame();
        if (auto* clock = shell.manualClock()) clock->advanceSeconds(dt);
        shell.step(dt);
        if (limit && frame == *limit && !options.screenshot.empty() && !writeScreenshot(shell, options.screenshot)) return 1;
        if (shell.windowed() && !fixedFrames) pacer.waitForNextFrame(world.time().targetFrameRate());
    }
    return 0;
}

// Plays a replay back (windowed at its own pace, headless as fast as it goes) and prints its
// score. Exit code 0 when the round went as recorded, 1 when it did not.
// --frames stops it early, and --screenshot then keeps its last frame.
int runReplay(AppShell& shell, game::Replay replay, const Options& options) {
    engine::World& world = shell.world();
    if (auto why = shell.playback().start(world, std::move(replay)); !why.empty()) {
        std::cerr << "quorvane: " << why << "\n";
        return 2;
    }
    engine::FramePacer pacer;
    for (std::uint64_t frame = 1; !shell.playback().finished(); ++frame) {
        if (!shell.pollEvents() || engine::QuitSignals::received()) break;
        shell.step(kFixedFrame);
        if (options.frames && frame >= *options.frames) {
            if (!options.screenshot.empty() && !writeScreenshot(shell, options.screenshot)) return 1;
            break;
        }
        if (shell.windowed()) {
            pacer.beginFrame();
            pacer.waitForNextFrame(world.time().targetFrameRate());
        }
    }
    std::cout << "replay score " << shell.playback().score() << "\n" << std::flush;
    if (shell.playback().finished() && !shell.playback().matched()) {
        std::cerr << "quorvane: the replay did not go as the round did (see the log)\n";
        return 1;
    }
    return 0;
}

// --export-save and --import-save: the data folder's progress, without a window or a launch.
int runSaveTransfer(const Options& options) {
    engine::Log log;
    log.setEchoToStderr(false);
    HeadlessPlatform platform(options);
    const auto application = platform.createApplication(log);
    const auto folder = application->dataFolder();
    engine::JsonFilePreferences prefs(folder / "prefs.json", log);
    game::HistoryFile history(folder / game::HistoryFile::kFileName, log);
    if (prefs.loadProblem() != engine::PreferenceStore::LoadProblem::None ||
        history.problem() == game::HistoryFile::Problem::CannotOpen) {
        std::cerr << "quorvane: the progress in " << folder.string()
                  << " could not be read whole; see quorvane.log there, nothing was moved\n";
        return 2;
    }
    if (!options.exportSave.empty()) {
        const auto done = game::exportSave(prefs, history, options.exportSave);
        (done.ok ? std::cout : std::cerr) << (done.ok ? "" : "quorvane: ") << done.message << "\n";
        return done.ok ? 0 : 2;
    }
    const auto done = game::importSave(prefs, history, options.importSave, folder, engine::SystemClock().now());
    if (!done.ok) {
        std::cerr << "quorvane: " << done.message << "\n";
        return 2;
    }
    std::cout << done.backup.string() << "\n";
    return 0;
}

} // namespace

int runGame(const Options& options) {
    // Before the window opens, so that its library leaves these signals to the game.
    engine::QuitSignals::install();
    engine::QuitSignals::clear();
    try {
        if (!options.exportSave.empty() || !options.importSave.empty()) return runSaveTransfer(options);
        if (options.trialRounds) {
            const auto folder = options.dataDir.empty() ? std::filesystem::temp_directory_path() / "quorvane-trial"
                                                        : std::filesystem::path(options.dataDir);
            const auto result = runAutopilotTrial(options.seed.value_or(1), *options.trialRounds,
                                                  options.frames.value_or(kTrialFrames), folder);
            std::cout << describeTrial(result) << std::flush;
            return 0;
        }
        // A replay file is read first, so that a bad one is refused before a window opens.
        std::optional<game::Replay> replay;
        if (!options.replayFile.empty()) {
            game::ReplayParse parsed = game::readReplayFile(options.replayFile);
            if (!parsed.replay) {
                std::cerr << "quorvane: " << parsed.error << "\n";
                return 2;
            }
            replay = std::move(parsed.replay);
        }
        AppShell shell(desktopBuildPlatform(options), options);
        engine::World& world = shell.world();
        const int code = replay                ? runReplay(shell, std::move(*replay), options)
                         : options.control     ? runControlled(shell)
                                               : runFree(shell, options);
        const int signal = engine::QuitSignals::received();
        if (signal) world.log().info(std::string("ending on ") + engine::QuitSignals::name(signal) + ", as a quit");
        const bool saved = world.prefs().save();
        world.log().info("quorvane ran " + std::to_string(world.time().frameCount()) + " frames" +
                         (saved ? "" : "; the last save failed"));
        if (signal) return 128 + signal;
        // What was earned and not saved is gone once the game ends: not a success.
        if (!world.prefs().saveFailure().empty()) {
            std::cerr << "quorvane: progress could not be saved: " << world.prefs().saveFailure() << "\n";
            return code == 0 ? 1 : code;
        }
        return code;
    } catch (const StartupError& e) {
        std::cerr << "quorvane: " << e.what() << "\n";
        return e.exitCode;
    }
}

} // namespace app
