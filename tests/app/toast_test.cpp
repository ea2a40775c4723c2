/*
 * Draws notices into a plain quad list at chosen times, so neither a window nor a renderer is
 * needed. The test follows one notice from before it is shown until after it has gone.
 */
#include <gtest/gtest.h>

#include "app/Toast.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace {

TEST(Toast, ShowsItsTextForFourSecondsInsideTheWindow) {
    engine::Log log;
    log.setEchoToStderr(false);
    app::Toast toast(engine::FontStack::loadDefault(log));
    engine::DrawList2D list;
    toast.draw(list, {540, 960}, 0);
    EXPECT_TRUE(list.quads.empty()) << "nothing before a notice";

    toast.show("Screenshot saved to /home/ann/Pictures/Quorvane_2026-12-24_10-00-00.png, text copied", 10);
    for (const glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(1920, 1080)}) {
        list.clear();
        toast.draw(list, window, 12);
        ASSERT_GT(list.quads.size(), 20u) << "a box and its glyphs";
        // The box is the first quad and the glyphs follow it. Corners 0 and 2 are its opposite
        // ends, and half a pixel of overhang is allowed.
        const engine::Quad2D& box = list.quads.front();
        for (std::size_t i = 1; i < list.quads.size(); ++i)
            for (const glm::vec2 c : list.quads[i].corners) {
                EXPECT_GE(c.x, box.corners[0].x - 0.5f);
                EXPECT_LE(c.x, box.corners[2].x + 0.5f);
                EXPECT_GE(c.y, box.corners[0].y - 0.5f);
                EXPECT_LE(c.y, box.corners[2].y + 0.5f);
            }
        EXPECT_LT(box.corners[2].x, float(window.x));
        EXPECT_LT(box.corners[2].y, float(window.y));
    }
    // Shown at 10, the notice ends at 14, and that moment itself already counts as gone.
    EXPECT_TRUE(toast.visible(13.9));
    EXPECT_FALSE(toast.visible(14.0));
    list.clear();
    toast.draw(list, {540, 960}, 14.5);
    EXPECT_TRUE(list.quads.empty());
}

} // namespace
