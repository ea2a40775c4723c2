#pragma once
// What a platform gives the application shell: a window with the renderer for its context and
// the pump of its events, the audio backend, and the application services (data folder,
// languages, address opener, clipboard, sharing through the Java bridge). The shell builds the
// world from these and runs its frames; each platform's main loop only pumps events around it.
// Implementations: DesktopPlatform (SDL2, OpenGL, OpenAL Soft), HeadlessPlatform (no window,
// silent audio), the Android build's AndroidPlatform, and the tests' stand-in.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

#include "engine/desktop/WindowPlacement.h"

namespace engine {
class Application;
class AudioBackend;
class JavaBridge;
class Log;
class Renderer;
class SaveExchange;
class World;
}

namespace app {

// A run that cannot start as asked; main prints the message and exits with the code.
struct StartupError : std::runtime_error {
    StartupError(int exitCode, const std::string& message) : std::runtime_error(message), exitCode(exitCode) {}
    int exitCode;
};

// Where and how the window opens (desktop coordinates; a phone's window fills the screen).
struct WindowRequest {
    glm::ivec2 size{540, 960};
    std::optional<glm::ivec2> position; // none: centred
    bool fullscreen = false;
    bool gles = false;                  // an OpenGL ES 3.0 context, as on Android (--gles)
    // A focus loss pauses the round; off under the control channel, whose `app pause` stands in
    // for it (windows on one virtual display take the focus from each other).
    bool reportFocusLoss = true;
};

// What the system tells an application besides input: a phone's app going to the background
// and coming back, and its notice that memory runs short. The shell answers them.
class AppEvents {
public:
    virtual ~AppEvents() = default;
    // The app is about to be hidden (and may be ended there without another word).
    virtual void enteredBackground() = 0;
    // The app is shown again.
    virtual void enteredForeground() = 0;
    // The system is short of memory: what can be rebuilt is let go.
    virtual void lowMemory() = 0;
};

// The window as the shell drives it.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // Takes in the window's events before the world's frame, the system's notices going to
    // `events`; false once the window was closed or the app is ending.
    virtual bool pollEvents(engine::World& world, AppEvents& events) = 0;
    // Shows the frame just drawn.
    virtual void swap() = 0;
    // Pixels the renderer draws to, and the size in window coordinates (smaller on high-DPI screens).
    virtual glm::ivec2 drawableSize() const = 0;
    virtual glm::ivec2 windowSize() const = 0;
    // Its size, place and fullscreen state, to be remembered for the next run; none where the
    // system places the window (a phone).
    virtual std::optional<engine::WindowState> state() const = 0;
    // Once a frame before it runs: a context the driver reset is replaced and the renderer rebuilt
    // on it; a lost one leaves the renderer drawing only the overlays.
    virtual void checkContext(engine::Renderer& renderer) = 0;
    // Replaces the driver's reset query (tests: a reset on demand). Empty: the driver's.
    virtual void setResetProbe(std::function<bool()> probe) = 0;
    // A renderer for the window's context; null (logged) when the context cannot be used.
    virtual std::unique_ptr<engine::Renderer> createRenderer(engine::Log& log) = 0;
};

class Platform {
public:
    // Shows a line to the player over the game (what a share answered).
    using Notice = std::function<void(const std::string&)>;

    virtual ~Platform() = default;

    // First of all: where the log goes besides its file and standard error (a phone's system log).
    virtual void connectLog(engine::Log& log) { (void)log; }
    // The application services: data folder, languages, address opener, clipboard. Throws a
    // StartupError when the data folder asked for cannot be used.
    virtual std::unique_ptr<engine::Application> createApplication(engine::Log& log) = 0;
    // The bridge to the system's Java side, through which the game shares (and, on a phone,
    // rates and buys). Called once, after createApplication, with the application made there.
    virtual std::unique_ptr<engine::JavaBridge> createJavaBridge(engine::Application& application, engine::Log& log,
                                                                 Notice notice) = 0;
    // Where the settings screen exports the progress to and imports it from (a folder the player
    // can reach, or the browser's download and picker). Called once, after createApplication.
    virtual std::unique_ptr<engine::SaveExchange> createSaveExchange(engine::Application& application,
                                                                     engine::Log& log) = 0;
    // The game's window; null, with a log line naming the problem, when none can be had.
    virtual std::unique_ptr<PlatformWindow> openWindow(const WindowRequest& request, engine::Log& log) = 0;
    // The sound device (silent, logged, when none opens); silent when there is no window.
    virtual std::unique_ptr<engine::AudioBackend> createAudioBackend(bool windowed, engine::Log& log) = 0;
    // Whether the game stays in front while an address is open or a share is out (a desktop,
    // where a browser may open beside the window without taking the focus). The shell then
    // sends the resume notice itself once the address is handed on or the share is done; a
    // phone's app goes to the background and the system's own return resumes it.
    virtual bool staysInFront() const { return false; }
    // Before the fonts are looked for: a platform that carries them packed unpacks them here.
    virtual void prepareFonts(const std::filesystem::path& dataFolder, engine::Log& log) {
        (void)dataFolder;
        (void)log;
    }
};

} // namespace app
