// The window's remembered place: where it opens and the file that keeps it. A real window opening
// there is tested with the SDL window (tests/desktop/sdl/RememberedWindowTest.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/desktop/WindowPlacement.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, KeepsAPlaceOnADisplayAndCentresOneOnNone) {
    // Two displays side by side: the second begins at x 1920 and ends at 3200, so a window at 3300
    // touches neither.
    const std::vector<ScreenRect> two = {{{0, 0}, {1920, 1080}}, {{1920, 0}, {1280, 1024}}};
    struct Case { const char* what; ScreenRect saved; ScreenRect expected; };
    // At x -300 a 540 wide window still shows 240 pixels and stays; at -500 it shows 40, too
    // little to grab, and is centred on the first display at ((1920 - 540) / 2, (1080 - 960) / 2)
    // = (690, 60). A window larger than its display is cut to fit: 1400 high becomes 1080.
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

// Gives each test an empty folder and a log of its own, so warning counts start at 0.
class WindowStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        dir = fs::temp_directory_path() / ("qv_window_state_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "window.json";
    }
    // Runs after a failed assertion too, so no folder is left behind.
    void TearDown() override { fs::remove_all(dir); }
    Log log;
    fs::path dir, file;
};

TEST_F(WindowStateFile, RoundTripsAndAMissingFileIsQuiet) {
    EXPECT_FALSE(loadWindowState(file, log));
    EXPECT_EQ(log.warningCount(), 0u);
    const WindowState s{{{-120, 33}, {720, 1280}}, true};
    ASSERT_TRUE(saveWindowState(file, s, log));
    EXPECT_EQ(loadWindowState(file, log), s);
    EXPECT_TRUE(engine::temporariesOf(dir / "window.json").empty());
}

TEST_F(WindowStateFile, DamagedOrUnusableFilesAreRefusedWithALine) {
    const char* bad[] = {
        "{\"x\": 10, \"y\": 10, \"width\": 540",                                          // cut short
        "[1, 2, 3]",                                                                      // not an object
        "{\"x\": 10, \"y\": 10, \"width\": 0, \"height\": 960, \"fullscreen\": false}",   // no width
        "{\"x\": 10, \"y\": 10, \"width\": 540, \"height\": 1e9, \"fullscreen\": false}", // not whole
        "{\"x\": 10, \"y\": 10, \"width\": 540, \"height\": 960, \"fullscreen\": 1}",     // not a flag
        "{\"x\": 99999999, \"y\": 10, \"width\": 540, \"height\": 960, \"fullscreen\": false}",
        // Smaller than any window the game lays out: a window dragged down to a dot is not
        // reopened as one.
        "{\"x\": 10, \"y\": 10, \"width\": 1, \"height\": 1, \"fullscreen\": false}",
        "{\"x\": 10, \"y\": 10, \"width\": 540, \"height\": 159, \"fullscreen\": false}",
    };
    for (const char* text : bad) {
        std::ofstream(file) << text;
        const std::size_t before = log.warningCount();
        EXPECT_FALSE(loadWindowState(file, log)) << text;
        EXPECT_EQ(log.warningCount(), before + 1) << text;
    }
    // The smallest size that is kept.
    const WindowState smallest{{{10, 10}, {kWindowMinimumSide, kWindowMinimumSide}}, false};
    ASSERT_TRUE(saveWindowState(file, smallest, log));
    EXPECT_EQ(loadWindowState(file, log), smallest);
}

} // namespace
} // namespace engine
