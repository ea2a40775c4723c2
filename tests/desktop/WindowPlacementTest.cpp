// The window's remembered place: where it opens, the file that keeps it, and a real window
// opening there (the last needs a display: run under xvfb-run -a).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/WindowPlacement.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, KeepsAPlaceOnADisplayAndCentresOneOnNone) {
    const std::vector<ScreenRect> two = {{{0, 0}, {1920, 1080}}, {{1920, 0}, {1280, 1024}}};
    struct Case { const char* what; ScreenRect saved; ScreenRect expected; };
    // A place is kept while enough of the window shows: at x -300, 240 of its 540 pixels do. With
    // 40 visible it is centred on the first display instead, at (1920 - 540) / 2 = 690 and (1080 -
    // 960) / 2 = 60. A window larger than its display is cut to fit, so 4000 by 3000 ends as 1920
    // by 1080 at the origin.
    const Case cases[] = {
        {"inside the first", {{100, 50}, {540, 960}}, {{100, 50}, {540, 960}}},
        {"on the second", {{2000, 20}, {540, 960}}, {{2000, 20}, {540, 960}}},
        {"half off the left edge", {{-300, 40}, {540, 960}}, {{-300, 40}, {540, 960}}},
        {"a sliver of 40 pixels on screen", {{-500, 40}, {540, 960}}, {{690, 60}, {540, 960}}},
        {"where a third display was", {{3300, 0}, {540, 960}}, {{690, 60}, {540, 960}}},
        {"far above", {{100, -5000}, {540, 960}}, {{690, 60}, {540, 960}}},
        {"taller than the display it is on", {{0, 0}, {800, 1400}}, {{0, 0}, {800, 1080}}},
        {"too large for any, off screen", {{-9000, 0}, {4000, 3000}}, {{0, 0}, {1920, 1080}}},
    };
    for (const Case& c : cases) EXPECT_EQ(placeWindow(c.saved, two), c.expected) << c.what;
    // No display known (the video system could not say): the saved place stands.
    const ScreenRect saved{{-4000, 0}, {540, 960}};
    EXPECT_EQ(placeWindow(saved, {}), saved);
}

class WindowStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        // The process id keeps parallel runs apart. Tests within one process share the name, so
        // the folder is emptied first.
        dir = fs::temp_directory_path() / ("qv_window_state_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "window.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    Log log;
    fs::path dir, file;
};

TEST_F(WindowStateFile, RoundTripsAndAMissingFileIsQuiet) {
    // A missing file is the normal state before the first save, so it gives no value and no
    // warning.
    EXPECT_FALSE(loadWindowState(file, log));
    EXPECT_EQ(log.warningCount(), 0u);
    const WindowState s{{{-120, 33}, {720, 1280}}, true};
    ASSERT_TRUE(saveWindowState(file, s, log));
    EXPECT_EQ(loadWindowState(file, log), s);
    EXPECT_FALSE(fs::exists(dir / "window.json.tmp"));
}

TEST_F(WindowStateFile, DamagedOrUnusableFilesAreRefusedWithALine) {
    // The last entry is well-formed and holds whole numbers; it is refused for the size of x. A
    // negative x such as -120 is accepted, as the round trip above shows.
    const char* bad[] = {
        "{\"x\": 10, \"y\": 10, \"width\": 540",                                          // cut short
        "[1, 2, 3]",                                                                      // not an object
        "{\"x\": 10, \"y\": 10, \"width\": 0, \"height\": 960, \"fullscreen\": false}",   // no width
        "{\"x\": 10, \"y\": 10, \"width\": 540, \"height\": 1e9, \"fullscreen\": false}", // not whole
        "{\"x\": 10, \"y\": 10, \"width\": 540, \"height\": 960, \"fullscreen\": 1}",     // not a flag
        "{\"x\": 99999999, \"y\": 10, \"width\": 540, \"height\": 960, \"fullscreen\": false}",
    };
    for (const char* text : bad) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before it is read, and opening the file again replaces the previous text.
        std::ofstream(file) << text;
        const std::size_t before = log.warningCount();
        EXPECT_FALSE(loadWindowState(file, log)) << text;
        EXPECT_EQ(log.warningCount(), before + 1) << text;
    }
}

// A real window: it opens where it was left, or in the middle when that place is off screen.
TEST(RememberedWindow, OpensWhereItWasLeftOrCentredWhenOffScreen) {
    Log log;
    log.setEchoToStderr(false);
    WindowSettings settings;
    settings.size = {400, 500};
    settings.position = glm::ivec2(70, 90);
    std::unique_ptr<DesktopWindow> window;
    // Up to 20 tries, 50 ms apart, give a display that is still starting about a second. Without
    // DISPLAY the loop does not run and the test is skipped.
    for (int attempt = 0; !window && attempt < 20 && std::getenv("DISPLAY"); ++attempt) {
        window = DesktopWindow::create(settings, log);
        if (!window) SDL_Delay(50);
    }
    if (!window) GTEST_SKIP() << "no display: run under xvfb-run -a";
    SDL_Rect display;
    // Asked while the window exists, since SDL must have its video system running to answer.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(window->state().windowed, (ScreenRect{{70, 90}, {400, 500}}));
    EXPECT_FALSE(window->state().fullscreen);
    window.reset();

    settings.position = glm::ivec2(display.w + 500, -3000);
    window = DesktopWindow::create(settings, log);
    ASSERT_TRUE(window);
    // On a 1280 by 1024 display at the origin this is (440, 262).
    const glm::ivec2 centred{display.x + (display.w - 400) / 2, display.y + (display.h - 500) / 2};
    EXPECT_EQ(window->state().windowed, (ScreenRect{centred, {400, 500}}));
    // Fullscreen keeps the windowed place to go back to.
    if (window->setFullscreen(true)) {
        // Fullscreen may be refused, so these checks run only when it was granted.
        EXPECT_TRUE(window->state().fullscreen);
        EXPECT_EQ(window->state().windowed, (ScreenRect{centred, {400, 500}}));
    }
}

} // namespace
} // namespace engine
