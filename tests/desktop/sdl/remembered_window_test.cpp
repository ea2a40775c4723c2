// A real window opening where it was left (needs a display: run under xvfb-run -a).
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/desktop/WindowPlacement.h"
#include "engine/desktop/sdl/DesktopWindow.h"

namespace engine {
namespace {

// A real window: it opens where it was left, or in the middle when that place is off screen.
TEST(RememberedWindow, OpensWhereItWasLeftOrCentredWhenOffScreen) {
    Log log;
    log.setEchoToStderr(false);
    WindowSettings settings;
    settings.size = {400, 500};
    settings.position = glm::ivec2(70, 90);
    std::unique_ptr<DesktopWindow> window;
    for (int attempt = 0; !window && attempt < 20 && std::getenv("DISPLAY"); ++attempt) {
        window = DesktopWindow::create(settings, log);
        if (!window) SDL_Delay(50);
    }
    if (!window) GTEST_SKIP() << "no display: run under xvfb-run -a";
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(window->state().windowed, (ScreenRect{{70, 90}, {400, 500}}));
    EXPECT_FALSE(window->state().fullscreen);
    window.reset();

    settings.position = glm::ivec2(display.w + 500, -3000);
    window = DesktopWindow::create(settings, log);
    ASSERT_TRUE(window);
    const glm::ivec2 centred{display.x + (display.w - 400) / 2, display.y + (display.h - 500) / 2};
    EXPECT_EQ(window->state().windowed, (ScreenRect{centred, {400, 500}}));
    // Fullscreen keeps the windowed place to go back to.
    if (window->setFullscreen(true)) {
        EXPECT_TRUE(window->state().fullscreen);
        EXPECT_EQ(window->state().windowed, (ScreenRect{centred, {400, 500}}));
    }
}

} // namespace
} // namespace engine
