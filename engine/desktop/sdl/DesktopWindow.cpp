#include "engine/desktop/sdl/DesktopWindow.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopIcon.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// One kind of context to ask SDL for. The profile mask is SDL's value, with 0 meaning no
// particular profile; `profile` is what the rest of the engine is told, and `name` is for the log.
struct ContextRequest {
    int major, minor, profileMask;
    GlContextInfo::Profile profile;
    const char* name;
};

// Tried in order: the renderer targets 3.3 core; the others are for drivers that refuse it.
constexpr ContextRequest kRequests[] = {
    {3, 3, SDL_GL_CONTEXT_PROFILE_CORE, GlContextInfo::Profile::Core, "3.3 core"},
    {3, 3, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, GlContextInfo::Profile::Compatibility, "3.3 compatibility"},
    {3, 0, 0, GlContextInfo::Profile::Legacy, "3.0"},
};
// --gles: what the Android build gets.
constexpr ContextRequest kEsRequests[] = {
    {3, 0, SDL_GL_CONTEXT_PROFILE_ES, GlContextInfo::Profile::Es, "ES 3.0"},
};

#ifndef __EMSCRIPTEN__
GLenum resetStatusArb() { return glGetGraphicsResetStatusARB(); }
GLenum resetStatusKhr() { return glGetGraphicsResetStatusKHR(); }
GLenum resetStatusExt() { return glGetGraphicsResetStatusEXT(); }
GLenum resetStatusCore() { return glGetGraphicsResetStatus(); }
#endif

constexpr int kIconSize = 64;
// Also keeps the arithmetic in setIcon small: 1024 x 1024 x 4 is 4194304 bytes.
constexpr int kMaxIconSize = 1024;

// Drivers that show nothing. SDL picks offscreen by itself when nothing else works; a game
// running where nobody can see it is a failure to report, unless someone asked for it.
bool isInvisibleFallback(const char* driver) {
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    // SDL fills this hint from the environment variable of the same purpose as well. It may hold a
    // list such as "x11,offscreen", hence the search for the name instead of a comparison.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || std::string(asked).find(name) == std::string::npos;
}

// glGetString returns null on an error, and building a std::string from null is undefined.
std::string glString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}

} // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::create(const WindowSettings& settings, Log& log) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(log));

    // Touches SDL makes up from the mouse would reach the game twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.error(std::string("Window: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    w->m_videoUp = true;
    // Controllers plugged in already arrive as events at the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        w->m_padsUp = true;
    else
        log.warning(std::string("Gamepad: no game controller support (") + SDL_GetError() + ")");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!settings.allowOffscreen && isInvisibleFallback(driver)) {
        log.error(std::string("Window: no display (SDL could only offer its ") + (driver ? driver : "?") +
                  " driver; set SDL_VIDEODRIVER=offscreen to run without one)");
        return nullptr;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No stencil: nothing draws with one, and a software renderer pays for it in every depth
    // test and clear (a 24-bit depth with 8 stencil bits is read and written as one word).
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Colours are gamma-encoded from the textures to the screen, with no sRGB conversion on
    // either context kind, so the surface stays a plain (linear-storage) one.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    w->m_gles = settings.gles;
    w->m_events.setReportFocusLoss(settings.reportFocusLoss);
    const ContextRequest& first = settings.gles ? kEsRequests[0] : kRequests[0];
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, first.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, first.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, first.profileMask);

    const glm::ivec2 size{settings.size.x > 0 ? settings.size.x : 540, settings.size.y > 0 ? settings.size.y : 960};
    if (size != settings.size)
        log.warning("Window: size " + std::to_string(settings.size.x) + "x" + std::to_string(settings.size.y) +
                    " is not usable; opening at " + std::to_string(size.x) + "x" + std::to_string(size.y));
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    glm::ivec2 at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    glm::ivec2 openSize = size;
    if (settings.position) {
        std::vector<ScreenRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
                displays.push_back({{r.x, r.y}, {r.w, r.h}});
        }
        const ScreenRect placed = placeWindow({*settings.position, size}, displays);
        if (placed.position != *settings.position)
            log.info("Window: the remembered place is on no display; opening in the middle of the first one");
        at = placed.position;
        openSize = placed.size;
    }
    w->m_window = SDL_CreateWindow(settings.title.c_str(), at.x, at.y, openSize.x, openSize.y, flags);
    if (!w->m_window) {
        log.error(std::string("Window: cannot be created (") + SDL_GetError() + ")");
        return nullptr;
    }
    if (!w->createContext()) return nullptr;

    w->setVsync(settings.vsync);
    const std::vector<std::uint8_t> icon = drawDefaultIcon(kIconSize);
    w->setIcon(kIconSize, kIconSize, icon.data(), icon.size());
    // The game has no text fields; text input would only bring up an input method.
    SDL_StopTextInput();
    w->noteWindowedRect();
    if (settings.fullscreen) w->setFullscreen(true);

    const glm::ivec2 d = w->drawableSize();
    log.info("Window: " + std::to_string(openSize.x) + "x" + std::to_string(openSize.y) + ", drawable " +
             std::to_string(d.x) + "x" + std::to_string(d.y) + ", " + w->driver() + " driver");
    return w;
}

// Goes through the requests in order and tries each twice, first robust and then plain: 3.3 core
// robust, 3.3 core, 3.3 compatibility robust and so on, up to six attempts on desktop GL and two
// on ES. The first success wins and becomes the current context. On failure m_gl is left null.
bool DesktopWindow::createContext() {
    std::string refusals;
    const auto* begin = m_gles ? std::begin(kEsRequests) : std::begin(kRequests);
    const auto* end = m_gles ? std::end(kEsRequests) : std::end(kRequests);
    for (const ContextRequest* r = begin; r != end; ++r) {
        // A robust context where the driver offers one, so that a reset can be noticed.
        for (const bool robust : {true, false}) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r->major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r->minor);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r->profileMask);
            // macOS gives a core context only when it is forward compatible.
            int flags = r->profile == GlContextInfo::Profile::Core ? SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG : 0;
            if (robust) flags |= SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG;
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, flags);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION,
                                robust ? SDL_GL_CONTEXT_RESET_LOSE_CONTEXT : SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
            m_gl = SDL_GL_CreateContext(m_window);
            if (!m_gl) {
                // Only the plain attempt is noted. A refused robust one is followed at once by the
                // plain one, so each version appears at most once in the message.
                if (!robust) refusals += std::string(r->name) + " refused (" + SDL_GetError() + "); ";
                continue;
            }
            if (!refusals.empty()) m_log.warning("OpenGL: " + refusals + "using a " + r->name + " context");
            // Holds the version that was asked for, while the log line below prints the one the
            // driver reports. It has to be filled before chooseResetQuery, which reads its robust
            // flag.
            m_context = {r->major, r->minor, r->profile, robust};
            chooseResetQuery();
            m_log.info("OpenGL: " + glString(GL_VERSION) + " on " + glString(GL_RENDERER) +
                       (m_resetQuery ? ", robust: resets are noticed"
                                     : robust ? ", robust access but no reset notice from this driver" : ""));
            return true;
        }
    }
    m_log.error("OpenGL: no context: " + refusals);
    return false;
}

void DesktopWindow::chooseResetQuery() {
    m_resetQuery = nullptr;
#ifdef __EMSCRIPTEN__
    // A browser reports a lost WebGL context to the page, not through a GL query.
    return;
#else
    if (!m_context.robust) return;
    GLint strategy = GL_NO_RESET_NOTIFICATION;
    glGetIntegerv(GL_RESET_NOTIFICATION_STRATEGY, &strategy);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (strategy != GL_LOSE_CONTEXT_ON_RESET) return;
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl()) {
        if (version >= 45) m_resetQuery = resetStatusCore;
        else if (epoxy_has_gl_extension("GL_ARB_robustness")) m_resetQuery = resetStatusArb;
        else if (epoxy_has_gl_extension("GL_KHR_robustness")) m_resetQuery = resetStatusKhr;
    } else {
        if (version >= 32) m_resetQuery = resetStatusCore;
        else if (epoxy_has_gl_extension("GL_KHR_robustness")) m_resetQuery = resetStatusKhr;
        else if (epoxy_has_gl_extension("GL_EXT_robustness")) m_resetQuery = resetStatusExt;
    }
#endif
}

// When m_resetProbe is set, it is asked instead of the driver. After Restored the GL objects of
// the old context are gone, so textures, buffers and shaders have to be made again before drawing.
// After Lost there is no context at all.
DesktopWindow::ContextCheck DesktopWindow::checkContext() {
    const bool reset = m_resetProbe ? m_resetProbe() : (m_resetQuery && m_resetQuery() != GL_NO_ERROR);
    if (!reset) return ContextCheck::Fine;
    m_log.warning("OpenGL: the driver reset the context; making a new one");
    // The old context is released from the thread before it is deleted, and it is deleted before
    // the new one is made for the same window.
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_gl));
    m_gl = nullptr;
    if (!createContext()) {
        m_log.error("OpenGL: no new context after the reset; nothing more is drawn");
        return ContextCheck::Lost;
    }
    // The swap interval does not carry over to a new context, so the last wish is applied again.
    setVsync(m_vsync);
    return ContextCheck::Restored;
}

// Runs in reverse of the start-up: the context goes before its window, and the open controllers
// are closed before their subsystem is shut down.
DesktopWindow::~DesktopWindow() {
    if (m_gl) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_gl));
    if (m_window) SDL_DestroyWindow(m_window);
    m_events.gamepads().closeAll();
    if (m_padsUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL counts subsystem users, so several windows in a test run each close only their share.
    if (m_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Handles all waiting events and returns false once a quit has been requested. A quit does not cut
// the loop short, so the events queued behind it are still translated.
bool DesktopWindow::pollEvents(World& world) {
    // Sizes first: the events' positions are scaled with them.
    refreshSizes(world);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (m_events.translate(e, world)) {
        case EventTranslator::Action::ToggleFullscreen: setFullscreen(!m_fullscreen); break;
        // Done at once, inside the loop, so that the events after a resize are scaled with the new
        // size.
        case EventTranslator::Action::SizeChanged: refreshSizes(world); break;
        case EventTranslator::Action::Quit:
        case EventTranslator::Action::None: break;
        }
    }
    // A fullscreen switch or a move to a screen of another density also changes the size.
    refreshSizes(world);
    return !m_events.quitRequested();
}

// Cheap to call several times per frame: the world hears of a size only when it differs from the
// one it has. It also follows the player's moves and resizes, so the remembered rectangle is
// current whenever state() is asked.
void DesktopWindow::refreshSizes(World& world) {
    const glm::ivec2 d = drawableSize();
    // The two sizes differ on high-density screens: a 540x960 window may have a 1080x1920
    // drawable.
    m_events.setSizes(windowSize(), d);
    if (!m_fullscreen) noteWindowedRect();
    // A minimised window can report nothing; the game keeps the last real size.
    if (d.x > 0 && d.y > 0 && world.app().screenSize() != d) world.app().setScreenSize(d);
}

std::string DesktopWindow::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(m_window); }

glm::ivec2 DesktopWindow::drawableSize() const {
    glm::ivec2 s{0, 0};
    SDL_GL_GetDrawableSize(m_window, &s.x, &s.y);
    return s;
}

glm::ivec2 DesktopWindow::windowSize() const {
    glm::ivec2 s{0, 0};
    SDL_GetWindowSize(m_window, &s.x, &s.y);
    return s;
}

void DesktopWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

// Expects tightly packed rows of 4 bytes per pixel, so a 64x64 icon needs at least 16384 bytes;
// extra bytes are ignored. The size_t cast comes first so that the whole product is computed in
// that type.
bool DesktopWindow::setIcon(int width, int height, const std::uint8_t* rgba, std::size_t bytes) {
    if (width <= 0 || height <= 0 || width > kMaxIconSize || height > kMaxIconSize || !rgba ||
        bytes < static_cast<std::size_t>(width) * height * 4) {
        m_log.warning("Window icon: " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                      std::to_string(bytes) + " bytes is not a usable RGBA picture; icon unchanged");
        return false;
    }
    // SDL only reads the pixels while setting the icon, so they need not be copied.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        m_log.warning(std::string("Window icon: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(m_window, surface);
    // Frees only the surface; the pixels were lent to it and stay with the caller.
    SDL_FreeSurface(surface);
    return true;
}

bool DesktopWindow::setIcon(const Image& image) {
    return setIcon(image.width, image.height, image.rgba.data(), image.rgba.size());
}

// Remembers the rectangle to go back to. In fullscreen, minimised or maximised state SDL reports a
// geometry that is not the player's own, so the previous value is kept. The fullscreen bit tested
// here is also part of SDL_WINDOW_FULLSCREEN_DESKTOP, the mode setFullscreen uses.
void DesktopWindow::noteWindowedRect() {
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    ScreenRect r;
    SDL_GetWindowPosition(m_window, &r.position.x, &r.position.y);
    SDL_GetWindowSize(m_window, &r.size.x, &r.size.y);
    if (r.size.x > 0 && r.size.y > 0) m_windowed = r;
}

WindowState DesktopWindow::state() const { return {m_windowed, m_fullscreen}; }

// The windowed rectangle is noted before the switch, because afterwards SDL reports the fullscreen
// one. The desktop variant covers the screen without changing its video mode. m_fullscreen changes
// only when SDL agrees, so after a refusal the next toggle tries the same switch again.
bool DesktopWindow::setFullscreen(bool on) {
    if (on && !m_fullscreen) noteWindowedRect();
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        m_log.warning(std::string("Window: fullscreen ") + (on ? "on" : "off") + " refused (" + SDL_GetError() + ")");
        return false;
    }
    m_fullscreen = on;
    return true;
}

bool DesktopWindow::setVsync(bool on) {
    // Stores the wish even if the driver refuses it, so checkContext asks for it again on a new
    // context.
    m_vsync = on;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        m_log.warning(std::string("OpenGL: vsync ") + (on ? "on" : "off") + " refused (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

} // namespace engine
