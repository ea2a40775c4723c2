#pragma once
// One run of the game: the backends the options ask for, the game's scenes, the autopilot, and
// a frame as the app runs it (window events, the autopilot, the world's frame, the swap). The
// free-running loop, the control channel and the autopilot trials all drive one.
#include <filesystem>
#include <memory>

#include "app/AttractMode.h"
#include "app/Autopilot.h"
#include "app/Backends.h"
#include "app/CommandLine.h"
#include "app/ReplayPlayback.h"

namespace app {

class Session {
public:
    // Builds the backends, registers the scenes and loads the first one (the showcase or the
    // game's start-up). Throws a StartupError when the data folder or the window asked for
    // cannot be had. The values the game keeps for a whole process are reset first, so every
    // session starts like a fresh launch, also when several run one after another in a process.
    explicit Session(const Options& options);
    // The world goes before the window, while its GL context is still current.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::World& world() { return *m_backends.world; }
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
    // The desktop's notices (what a share answered).
    const Toast* toast() const { return m_backends.toast.get(); }

    // Takes in the window's events; false once the window was closed. Headless: always true.
    bool pollWindow();
    // Runs one frame of the given real seconds: the GL context's reset check, the autopilot's
    // turn, the world's frame, the swap. While a replay plays, its recorded frames run instead;
    // a replay the game-over screen asked for starts here, and one that ended (from the game)
    // goes back to the title. The title's demo starts and ends here too.
    void step(float seconds);
    // Writes the last rendered frame to a PNG file by drawing the current state once more (no
    // frame runs, nothing in the game moves). False, with the reason logged, when headless or
    // when the file cannot be written.
    bool screenshot(const std::filesystem::path& file);

private:
    // Starts the replay kept in the data folder, as the game-over screen asked.
    void startRequestedReplay();

    Backends m_backends;
    Autopilot m_autopilot;
    ReplayPlayback m_playback;
    AttractMode m_attract;
    bool m_replayFromCommandLine = false;
};


} // namespace app
