/*
 * Saves the screen to the data folder when O is pressed in the editor, waiting for the frame's end
 * before capturing.
 */
#include "game/platform/Screenshots.h"

#include <string>

#include "engine/core/World.h"

namespace game {

void Screenshots::update() {
    auto& w = world();
    if (w.app().isEditor() && w.input().keyDown(engine::Key::O)) startRoutine(Capture());
}

engine::Routine Screenshots::Capture() {
    co_await engine::endOfFrame();
    auto& w = world();
    const glm::ivec2 screen = w.app().screenSize();
    // With scr_i at 3 on a 1280x720 screen the name ends in _1280x720_3_.png.
    const std::string name = w.app().productName() + "_" + std::to_string(screen.x) + "x" + std::to_string(screen.y) +
                             "_" + std::to_string(scr_i) + "_" + ".png";
    w.captureScreen(w.app().dataFolder() / name);
    w.log().info("screen saved: " + name);
    ++scr_i;
}

} // namespace game
