#pragma once
// The application on any platform: it builds the world from the backends a platform hands it,
// registers the game's scenes, and runs one frame of the application at a time: the window's
// events, the lost-context check, a replay the game-over screen asked for, the title's demo,
// the autopilot, the world's frame, the swap. It answers the system's notices (the app hidden
// and shown again, memory running short). Each platform's main loop only pumps events and
// calls it; the control channel and the autopilot trials drive one too.
#include <filesystem>
#include <memory>

#include "app/AttractMode.h"
#include "app/Autopilot.h"
#include "app/Backends.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "app/ReplayPlayback.h"

namespace app {

class AppShell final : public AppEvents {
public:
    // Builds the world, registers the scenes and loads the first one (the showcase or the
    // game's start-up). Throws a StartupError when the data folder or the window asked for
    // cannot be had. The values the game keeps for a whole process are reset first, so every
    // shell starts like a fresh launch, also when several run one after another in a process.
    AppShell(std::unique_ptr<Platform> platform, const Options& options);
    // Remembers the window's place, then the world goes before the window, while its GL
    // context is still current.
    ~AppShell() override;
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    engine::World& world() { return *m_backends.world; }
    Platform& platform() { return *m_platform; }
    // The UI system (null only in worlds built without one).
    engine::UiSystem* ui() const { return m_backends.ui; }
    engine::Renderer* renderer() const { return m_backends.renderer; }
    bool windowed() const { return m_backends.window != nullptr; }
    // The window (null when headless).
    PlatformWindow* window() const { return m_backends.window.get(); }
    // The scripted wall clock (--clock, and always in control mode); null otherwise.
    engine::ManualClock* manualClock() const { return m_backends.manualClock; }
    Autopilot& autopilot() { return m_autopilot; }
    ReplayPlayback& playback() { return m_playback; }
    AttractMode& attract() { return m_attract; }
    // The notices over the game (what a share answered).
    const Toast* toast() const { return m_backends.toast.get(); }

    // Takes in the window's events and the system's notices; false once the window was closed
    // or the app is ending. Headless: always true.
    bool pollEvents();
    // Runs one frame of the given real seconds: the GL context's reset check, the autopilot's
    // turn, the world's frame, the swap. While a replay plays, its recorded frames run instead;
    // a replay the game-over screen asked for starts here, and one that ended (from the game)
    // goes back to the game-over screen. The title's demo starts and ends here too.
    void step(float seconds);
    // Writes the last rendered frame to a PNG file by drawing the current state once more (no
    // frame runs, nothing in the game moves). False, with the reason logged, when headless or
    // when the file cannot be written.
    bool screenshot(const std::filesystem::path& file);

    // The system's notices (AppEvents): hidden, the preferences are saved at once (the process
    // may be ended there), a round pauses and the sound device rests; shown again, the resume
    // notice reaches the game (awards are paid on it) and the sound goes on. Short of memory,
    // what can be made again is let go.
    void enteredBackground() override;
    void enteredForeground() override;
    void lowMemory() override;

private:
    // Starts the replay kept in the data folder, as the game-over screen asked.
    void startRequestedReplay();

    std::unique_ptr<Platform> m_platform;
    Backends m_backends;
    Autopilot m_autopilot;
    ReplayPlayback m_playback;
    AttractMode m_attract;
    bool m_replayFromCommandLine = false;
};

} // namespace app
