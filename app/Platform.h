#pragma once
// What this build's platform gives a run: a window with the renderer for its context, the audio
// backend, and the way the desktop application opens addresses and sets the clipboard. A build
// compiles one implementation: app/DesktopPlatform.cpp (SDL2, OpenGL, OpenAL Soft) or
// app/HeadlessPlatform.cpp (no window, silent audio).
#include <functional>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/desktop/WindowPlacement.h"

namespace engine {
class AudioBackend;
class DesktopApplication;
struct DesktopSettings;
class Log;
class Renderer;
class World;
}

namespace app {

// Where and how the window opens (SDL's desktop coordinates).
struct WindowRequest {
    glm::ivec2 size{540, 960};
    std::optional<glm::ivec2> position; // none: centred
    bool fullscreen = false;
    bool gles = false;                  // an OpenGL ES 3.0 context, as on Android (--gles)
    // A focus loss pauses the round; off under the control channel, whose `app pause` stands in
    // for it (windows on one virtual display take the focus from each other).
    bool reportFocusLoss = true;
};

// The window as a run drives it.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // Takes in the window's events before the world's frame; false once the window was closed.
    virtual bool pollEvents(engine::World& world) = 0;
    // Shows the frame just drawn.
    virtual void swap() = 0;
    // Pixels the renderer draws to, and the size in window coordinates (smaller on high-DPI screens).
    virtual glm::ivec2 drawableSize() const = 0;
    virtual glm::ivec2 windowSize() const = 0;
    // Its size, place and fullscreen state, to be remembered for the next run.
    virtual engine::WindowState state() const = 0;
    // Once a frame before it runs: a context the driver reset is replaced and the renderer rebuilt
    // on it; a lost one leaves the renderer drawing only the overlays.
    virtual void checkContext(engine::Renderer& renderer) = 0;
    // Replaces the driver's reset query (tests: a reset on demand). Empty: the driver's.
    virtual void setResetProbe(std::function<bool()> probe) = 0;
    // A renderer for the window's context; null (logged) when the context cannot be used.
    virtual std::unique_ptr<engine::Renderer> createRenderer(engine::Log& log) = 0;
};

// The game's window; null, with a log line, when there is no display or the build has no windows.
std::unique_ptr<PlatformWindow> openPlatformWindow(const WindowRequest& request, engine::Log& log);
// The audio backend of a run: the sound device when windowed (silent, logged, when none opens);
// silent when headless or when the build has no audio device backend.
std::unique_ptr<engine::AudioBackend> createAudioBackend(bool windowed, engine::Log& log);
// The desktop application (data folder, languages), opening addresses and setting the
// clipboard through the platform when it can.
std::unique_ptr<engine::DesktopApplication> createDesktopApplication(const engine::DesktopSettings& settings,
                                                                     engine::Log& log);

} // namespace app
