// Windowed tests: they need a display (run them under xvfb-run -a) and skip without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "desktop/sdl/SdlEvents.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopApplication.h"
#include "engine/desktop/DesktopIcon.h"
#include "engine/desktop/sdl/SdlServices.h"
#include "engine/desktop/sdl/DesktopWindow.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

using namespace engine::test;

// Looks for the text anywhere within a single log line.
bool logHas(const Log& log, const std::string& text) {
    for (const std::string& l : log.lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Xvfb resets itself when its last client leaves and turns connections away meanwhile; a test
// that opens a window just after another one closed can meet that moment, so it tries again.
std::unique_ptr<DesktopWindow> openWindow(const WindowSettings& settings, Log& log) {
    for (int attempt = 0;; ++attempt) {
        auto window = DesktopWindow::create(settings, log);
        // Gives up after 21 tries, about one second of waiting in all. Without DISPLAY there is no
        // server to wait for, so the first answer is final.
        if (window || attempt == 20 || !std::getenv("DISPLAY")) return window;
        SDL_Delay(50);
    }
}

// Counts how often the world tells its components that the game has resumed.
class ResumeCounter : public Component {
public:
    int resumes = 0;

protected:
    void onResume() override { ++resumes; }
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        world.log().setEchoToStderr(false);
        window = openWindow({}, world.log());
        // A skip in SetUp also keeps the test body from running, so tests may use window without a
        // check. The last log line is added as the reason.
        if (!window) GTEST_SKIP() << "no display for a window; run the desktop tests under xvfb-run -a ("
                                  << (world.log().lines().empty() ? "" : world.log().lines().back()) << ")";
        settle();
    }

    // Takes in what the display server had to say after opening (shown, exposed, focus), so
    // that only the events a test pushes are left.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            SDL_PumpEvents();
            window->pollEvents(world);
        }
        // Uses up any input the opening events left, so that a test's first frame starts clean.
        world.runFrame(1.0f / 60.0f);
    }
    // The event is a copy, so stamping it leaves the caller's untouched. SDL_PushEvent returns 1
    // only when the event was really queued; 0 means that a filter dropped it.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The platform half of a frame, then the world's.
    bool frame() {
        // Polling comes first, so that events pushed before this call are seen by the world in the
        // same frame.
        const bool running = window->pollEvents(world);
        world.runFrame(1.0f / 60.0f);
        return running;
    }
    // Drawable pixels per window unit: 1 on an ordinary screen, 2 where a 540 x 960 window is
    // drawn at 1080 x 1920.
    glm::vec2 scale() const {
        return glm::vec2(window->drawableSize()) / glm::vec2(window->windowSize());
    }

    World world;
    // Declared after world, and so destroyed before it: the window was created with the world's
    // log.
    std::unique_ptr<DesktopWindow> window;
};

TEST_F(Window, OpensPortraitWithAGlContext) {
    EXPECT_EQ(window->windowSize(), glm::ivec2(540, 960));
    const glm::ivec2 d = window->drawableSize();
    // At least, not equal: on a dense screen the drawable is larger than the window.
    EXPECT_GE(d.x, 540);
    EXPECT_GE(d.y, 960);
    EXPECT_EQ(world.app().screenSize(), d) << "the game is told the drawable size";
    EXPECT_GE(window->context().major, 3);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE);
    window->swap();
}

// The scene's depth order needs the 24 bits; nothing draws with a stencil, which a software
// renderer would pay for in every depth test. Read from the window's own framebuffer (SDL's
// attribute query fails for a buffer that is not there).
TEST_F(Window, HasADepthBufferAndNoStencil) {
    using Query = void (*)(unsigned target, unsigned attachment, unsigned name, int* value);
    const auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
    ASSERT_NE(query, nullptr);
    constexpr unsigned Framebuffer = 0x8D40, Depth = 0x1801, Stencil = 0x1802, ObjectType = 0x8CD0, DepthSize = 0x8216;
    int depthBits = 0, stencilType = -1;
    query(Framebuffer, Depth, DepthSize, &depthBits);
    query(Framebuffer, Stencil, ObjectType, &stencilType);
    EXPECT_GE(depthBits, 24);
    EXPECT_EQ(stencilType, 0) << "the window has a stencil buffer";
}

TEST_F(Window, KeysArriveInTheNextFrame) {
    push(keyEvent(SDLK_SPACE, true));
    push(keyEvent(SDLK_LEFT, true));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(world.input().keyDown(Key::Space));
    EXPECT_TRUE(world.input().keyDown(Key::Left));
    // A repeat of a held key is not a new press, so keyDown stays false here and only the release
    // counts. Left was never let go and is still held.
    push(keyEvent(SDLK_SPACE, true, KMOD_NONE, true));
    push(keyEvent(SDLK_SPACE, false));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(world.input().keyDown(Key::Space));
    EXPECT_TRUE(world.input().keyUp(Key::Space));
    EXPECT_TRUE(world.input().keyHeld(Key::Left));
}

// The mouse speaks in window units and the game in drawable pixels, so at a scale of 2 the press
// at (100, 300) arrives at (200, 600). Press and release fall in one frame and must both survive,
// in order and each with its own position.
TEST_F(Window, ClickIsPointerZeroAtTheRenderedPixel) {
    push(mouseButton(true, 100, 300));
    push(mouseButton(false, 101, 302));
    ASSERT_TRUE(frame());
    const auto& got = world.input().pointerEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(got[0].pointer, 0);
    EXPECT_EQ(got[0].position, glm::vec2(100, 300) * scale());
    EXPECT_EQ(got[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(got[1].position, glm::vec2(101, 302) * scale());
}

// SDL can send a mouse click along with a touch. The click here is at the same spot, since 0.25 x
// 540 is 135 and 0.5 x 960 is 480, and counting it would make four events out of one tap. The
// finger becomes pointer 1, because 0 is the mouse.
TEST_F(Window, TouchMadeMouseEventsAreIgnored) {
    push(fingerEvent(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
    push(mouseButton(true, 135, 480, SDL_TOUCH_MOUSEID));
    push(mouseButton(false, 135, 480, SDL_TOUCH_MOUSEID));
    push(fingerEvent(SDL_FINGERUP, 11, 0.25f, 0.5f));
    ASSERT_TRUE(frame());
    const auto& got = world.input().pointerEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].pointer, 1);
    EXPECT_EQ(got[1].pointer, 1);
    const glm::vec2 d(window->drawableSize());
    EXPECT_EQ(got[0].position, glm::vec2(0.25f, 0.5f) * d);
}

TEST_F(Window, AltEnterTogglesFullscreenWithoutAnEnter) {
    push(keyEvent(SDLK_RETURN, true, KMOD_LALT));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_FALSE(world.input().keyDown(Key::Enter));
    // The release comes without Alt, as when Alt is let go first. It has to be swallowed too, or
    // the game would see Enter go up without ever having gone down.
    push(keyEvent(SDLK_RETURN, false));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(world.input().keyUp(Key::Enter));
    EXPECT_FALSE(world.input().keyHeld(Key::Enter));

    push(keyEvent(SDLK_F11, true));
    push(keyEvent(SDLK_F11, false));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(window->fullscreen());
    // The desktop fullscreen flag includes the plain fullscreen bit, so a zero result rules out
    // both kinds.
    EXPECT_FALSE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Coming back can show up as a focus gain and as a return to the foreground. Both are queued
// behind one loss and must give a single resume; the second frame would show one that came late.
TEST_F(Window, FocusBackAfterALossResumesOnce) {
    auto& counter = world.createObject("counter").addComponent<ResumeCounter>();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(plainEvent(SDL_APP_DIDENTERFOREGROUND));
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(counter.resumes, 1);
}

TEST_F(Window, ClosingTheWindowEndsTheLoop) {
    // The close event carries the id of the real window, as SDL would send it.
    push(windowEvent(SDL_WINDOWEVENT_CLOSE, SDL_GetWindowID(window->sdlWindow())));
    EXPECT_FALSE(window->pollEvents(world));
    EXPECT_FALSE(window->pollEvents(world)) << "a quit is not forgotten";
    EXPECT_TRUE(window->quitRequested());
}

TEST_F(Window, QuitEventEndsTheLoop) {
    // Shows that the loop was running before, so the false below is due to the quit event.
    ASSERT_TRUE(window->pollEvents(world));
    push(plainEvent(SDL_QUIT));
    EXPECT_FALSE(window->pollEvents(world));
}

TEST_F(Window, ResizeReachesTheGameInDrawablePixels) {
    SDL_SetWindowSize(window->sdlWindow(), 600, 800);
    // The display server answers in its own time, which a loaded machine stretches: the wait is
    // for its answer, and the bound (20 s) only ends the wait for a server that never answers.
    for (int i = 0; i < 2000 && window->windowSize() != glm::ivec2(600, 800); ++i) {
        SDL_Delay(10);
        frame();
    }
    frame();
    ASSERT_EQ(window->windowSize(), glm::ivec2(600, 800)) << "the display server did not resize the window";
    EXPECT_EQ(world.app().screenSize(), window->drawableSize());
}

TEST_F(Window, IconAndTitle) {
    const auto pixels = drawDefaultIcon(32);
    EXPECT_TRUE(window->setIcon(32, 32, pixels.data(), pixels.size()));
    // Four bytes a pixel make 32 x 32 x 4 = 4096 bytes. One byte fewer, a zero side or a null
    // pointer is refused before the pixels are used.
    EXPECT_FALSE(window->setIcon(32, 32, pixels.data(), pixels.size() - 1));
    EXPECT_FALSE(window->setIcon(0, 32, pixels.data(), pixels.size()));
    EXPECT_FALSE(window->setIcon(32, 32, nullptr, pixels.size()));
    EXPECT_TRUE(logHas(world.log(), "Window icon"));

    Image image; // filled by hand: the window only reads the fields
    image.width = 16;
    image.height = 8;
    // 16 x 8 x 4 = 512 bytes, all opaque white; an icon need not be square.
    image.rgba.assign(16 * 8 * 4, 255);
    EXPECT_TRUE(window->setIcon(image));

    window->setTitle("Quorvane — 12 cars");
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Quorvane — 12 cars");
}

// Reads the text back from SDL itself, which shows that the writer given to the application
// reached the system clipboard. The fixture's window is needed because SDL's clipboard works only
// while its video part is running.
TEST_F(Window, ClipboardTakesText) {
    DesktopApplication app({}, world.log(), sdlOpenUrl);
    app.setClipboardWriter(sdlSetClipboard);
    app.setClipboard("best 42");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "best 42");
    // SDL hands the caller its own copy of the text, to be freed with SDL_free.
    SDL_free(text);
}

// Mesa can be told to offer no more than OpenGL 3.0, which makes it refuse the 3.3 contexts.
TEST(WindowContext, FallsBackWhenCoreIsRefused) {
    const char* old = std::getenv("MESA_GL_VERSION_OVERRIDE");
    // Copied into a string, since the pointer from getenv may not survive the setenv that follows.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    Log log;
    log.setEchoToStderr(false);
    auto window = openWindow({}, log);
    // Put back before the first skip or check, so that no way out of the test leaves the override
    // behind for later ones.
    if (saved) ::setenv("MESA_GL_VERSION_OVERRIDE", saved->c_str(), 1);
    else ::unsetenv("MESA_GL_VERSION_OVERRIDE");

    if (!window) GTEST_SKIP() << "no display for a window; run the desktop tests under xvfb-run -a";
    // A core context means the 3.0 limit had no effect, so there was no refusal to fall back from.
    if (window->context().profile == GlContextInfo::Profile::Core)
        GTEST_SKIP() << "the OpenGL driver is not Mesa and ignores the version override";
    EXPECT_EQ(window->context().major, 3);
    EXPECT_EQ(window->context().minor, 0);
    EXPECT_TRUE(logHas(log, "3.3 core refused"));
}

// No display at all: DISPLAY and WAYLAND_DISPLAY removed, SDL_VIDEODRIVER as each test sets it;
// all three are put back afterwards.
class WithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* v = std::getenv(name);
            // nullopt stands for a variable that was not set, so that TearDown removes it again
            // instead of leaving it empty.
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
            ::unsetenv(name);
        }
        log.setEchoToStderr(false);
    }
    void TearDown() override {
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved;
    Log log;
};

TEST_F(WithoutDisplay, CreationFailsWithOneClearLine) {
    // Nothing asked for: SDL would fall back to an invisible window, which is no use to a player.
    // Asked for X11: there is no server to talk to.
    for (const char* driver : {"", "x11"}) {
        SCOPED_TRACE(driver);
        // The empty entry leaves the variable unset, as SetUp did. It has to come first, because
        // the value set for x11 stays until TearDown.
        if (*driver) ::setenv("SDL_VIDEODRIVER", driver, 1);
        // A log for each try, so that the error count of one does not add to the next.
        Log attempt;
        attempt.setEchoToStderr(false);
        EXPECT_EQ(DesktopWindow::create({}, attempt), nullptr);
        EXPECT_EQ(attempt.errorCount(), 1u);
        EXPECT_TRUE(logHas(attempt, "no display"));
    }
}

TEST_F(WithoutDisplay, OffscreenWindowWhenAllowed) {
    WindowSettings settings;
    // Without this setting, creation fails in the same surroundings, as the test above shows.
    settings.allowOffscreen = true;
    auto window = DesktopWindow::create(settings, log);
    if (!window) GTEST_SKIP() << "SDL has no offscreen OpenGL here: " << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(window->driver(), "offscreen");
    EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
    EXPECT_GE(window->context().major, 3);
}

} // namespace
} // namespace engine
