#pragma once
// The desktop window: an SDL2 window with an OpenGL context, its events, and fullscreen.
// One window per process: it takes every SDL event.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/desktop/WindowPlacement.h"
#include "engine/desktop/sdl/EventTranslator.h"

struct SDL_Window;

namespace engine {

class Log;
class World;
struct Image;

struct WindowSettings {
    std::string title = "Quorvane";
    // In SDL window coordinates; portrait, like the phone the game is made for.
    glm::ivec2 size{540, 960};
    // Top-left corner in SDL's desktop coordinates; none: centred. A place on no display is
    // replaced by the centre of the first one (placeWindow).
    std::optional<glm::ivec2> position;
    // Off: the main loop paces itself.
    bool vsync = false;
    bool fullscreen = false;
    // Without a display SDL falls back to an invisible offscreen window; that counts as "no
    // display" unless allowed here or asked for with SDL_VIDEODRIVER=offscreen (headless runs).
    bool allowOffscreen = false;
    // An OpenGL ES 3.0 context, as the Android build always has (--gles).
    bool gles = false;
    // See EventTranslator::setReportFocusLoss.
    bool reportFocusLoss = true;
};

// The OpenGL context that was obtained.
struct GlContextInfo {
    enum class Profile { Core, Compatibility, Legacy, Es };
    int major = 0;
    int minor = 0;
    Profile profile = Profile::Core;
    // Asked for with robust access and "lose context on reset"; whether the driver then reports
    // resets (checkContext) depends on it.
    bool robust = false;
};

class DesktopWindow {
public:
    // Opens the window with an OpenGL 3.3 core context, falling back to 3.3 compatibility, then
    // 3.0. nullptr (and a log line) when there is no display or no usable OpenGL. The log must
    // outlive the window.
    static std::unique_ptr<DesktopWindow> create(const WindowSettings& settings, Log& log);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Takes in every pending event, once a frame before World::runFrame: input, fullscreen keys
    // (F11, Alt+Enter), focus, size changes (to world.app().setScreenSize, in drawable pixels).
    // False once the user asked to quit (window closed).
    bool pollEvents(World& world);
    // Shows the frame just drawn.
    void swap();

    // Pixels the renderer draws to (larger than windowSize on high-DPI screens).
    glm::ivec2 drawableSize() const;
    // Size in SDL window coordinates (what mouse positions are given in).
    glm::ivec2 windowSize() const;
    // Text of the title bar (UTF-8).
    void setTitle(const std::string& title);
    // Window icon from RGBA8 pixels (rows top to bottom); false, logged, for a bad size or buffer.
    bool setIcon(int width, int height, const std::uint8_t* rgba, std::size_t bytes);
    // The same from an image (only its fields are read).
    bool setIcon(const Image& image);

    // Desktop fullscreen (no mode change). False, logged, when the system refuses.
    bool setFullscreen(bool on);
    // Whether desktop fullscreen is on.
    bool fullscreen() const { return m_fullscreen; }
    // What to remember of the window for the next run: the windowed rectangle (the last one
    // before fullscreen, while fullscreen) and the fullscreen flag.
    WindowState state() const;
    // Swap interval 1 or 0; false, logged, when the driver refuses.
    bool setVsync(bool on);
    // The OpenGL version and profile the context was made with.
    const GlContextInfo& context() const { return m_context; }

    // Once a frame, before drawing: a robust context is asked whether the driver reset it (a GPU
    // hang, a driver update); a reset one is replaced by a new context on the same window.
    enum class ContextCheck { Fine, Restored, Lost };
    // Restored: the new context is current and everything on the GPU must be made again
    // (GlRenderer::contextRestored). Lost: no new context could be made (logged).
    ContextCheck checkContext();
    // Replaces the driver's reset query (tests: a reset on demand). Empty: the driver's.
    void setResetProbe(std::function<bool()> probe) { m_resetProbe = std::move(probe); }
    // The user asked to quit.
    bool quitRequested() const { return m_events.quitRequested(); }
    // The SDL window, for code that must talk to SDL directly.
    SDL_Window* sdlWindow() const { return m_window; }
    // SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string driver() const;

private:
    explicit DesktopWindow(Log& log) : m_log(log), m_events(&log) {}
    bool createContext();
    // The driver's reset status query for the current context, if it has one.
    void chooseResetQuery();
    void refreshSizes(World& world);
    void noteWindowedRect();

    Log& m_log;
    SDL_Window* m_window = nullptr;
    void* m_gl = nullptr; // SDL_GLContext
    bool m_videoUp = false;
    bool m_padsUp = false;
    bool m_fullscreen = false;
    ScreenRect m_windowed; // the last windowed rectangle seen
    GlContextInfo m_context;
    bool m_gles = false;
    bool m_vsync = false;
    unsigned (*m_resetQuery)() = nullptr; // returns a GLenum; GL_NO_ERROR while all is well
    std::function<bool()> m_resetProbe;
    EventTranslator m_events;
};

} // namespace engine
