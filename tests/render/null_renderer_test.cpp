// The headless renderer and the overlay registry every renderer shares.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ImageHelpers.h"
#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

// Runs a NullRenderer inside a World and checks its overlays, its refusal to capture and the
// images it returns. The fixture registers the renderer as a system, so a test adds overlays and
// then calls runFrame, which makes them fill the draw list that lastOverlay exposes afterwards.
// Overlays also push marks into a local vector, and its order is what the tests compare. quadAt
// gives each quad a distinct x by which it can be recognised.
Quad2D quadAt(float x) {
    Quad2D q;
    q.corners[0] = {x, 0};
    q.corners[1] = {x + 1, 0};
    q.corners[2] = {x + 1, 1};
    q.corners[3] = {x, 1};
    return q;
}

class NullRendererTest : public ::testing::Test {
protected:
    NullRendererTest() {
        world.log().setEchoToStderr(false);
        // The world takes ownership through the unique_ptr, so the stored pointer is borrowed and
        // is valid only while world lives.
        renderer = &world.addSystem(std::make_unique<NullRenderer>());
        renderer->setViewportSize({320, 200});
    }
    World world;
    NullRenderer* renderer;
};

TEST_F(NullRendererTest, OverlaysRunEveryFrameInRegistrationOrderWithTheViewport) {
    std::vector<std::string> calls;
    renderer->addOverlay([&](DrawList2D& list, glm::ivec2 vp) {
        calls.push_back("a " + std::to_string(vp.x) + "x" + std::to_string(vp.y));
        list.quads.push_back(quadAt(1));
    });
    renderer->addOverlay([&](DrawList2D& list, glm::ivec2) {
        calls.push_back("b");
        list.quads.push_back(quadAt(2));
    });
    world.runFrame(1 / 60.0f);
    world.runFrame(1 / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 320x200", "b", "a 320x200", "b"}));
    EXPECT_EQ(renderer->framesRendered(), 2u);
    // The list is rebuilt each frame, not appended to.
    ASSERT_EQ(renderer->lastOverlay().quads.size(), 2u);
    EXPECT_EQ(renderer->lastOverlay().quads[1].corners[0].x, 2);
}

TEST_F(NullRendererTest, OverlaysCanBeRemovedAndAddedWhileTheyRun) {
    std::vector<int> calls;
    // The first overlay captures this by reference because the id is assigned only after that
    // lambda exists; a copy would stay 0.
    Renderer::OverlayId second = 0;
    renderer->addOverlay([&](DrawList2D&, glm::ivec2) {
        calls.push_back(1);
        renderer->removeOverlay(second);    // removed before it runs this frame
    });
    second = renderer->addOverlay([&](DrawList2D&, glm::ivec2) { calls.push_back(2); });
    Renderer::OverlayId third = renderer->addOverlay([&](DrawList2D&, glm::ivec2) {
        calls.push_back(3);
        // In the first frame calls is {1, 3} here, so the size is 2 and one overlay is added,
        // which still runs in that same frame.
        if (calls.size() < 4) renderer->addOverlay([&](DrawList2D&, glm::ivec2) { calls.push_back(4); });
    });
    world.runFrame(1 / 60.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(renderer->overlayCount(), 3u);
    renderer->removeOverlay(third);
    renderer->removeOverlay(third);  // twice is harmless
    renderer->removeOverlay(12345);  // never issued
    calls.clear();
    world.runFrame(1 / 60.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
}

TEST_F(NullRendererTest, CannotCaptureSoTheWorldLogsTheSkip) {
    world.captureScreen(testing::TempDir() + "null_capture.png");
    world.runFrame(1 / 60.0f);
    bool logged = false;
    // Only the file name is matched, so the wording of the message is free to change.
    for (const std::string& line : world.log().lines())
        if (line.find("null_capture.png") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(renderer->capture(world, "x.png"));
}

TEST_F(NullRendererTest, RenderToImageGivesTheBackgroundAtTheAskedSize) {
    SceneObject& subject = world.createObject("car");
    struct Case { int w, h; int expectW, expectH; bool logs; };
    // A zero or negative side gives an empty 0x0 image rather than null, while an excessive width
    // is clamped and the height of 8 is kept. Both cost exactly one warning.
    const Case cases[] = {
        {64, 32, 64, 32, false},
        {0, 32, 0, 0, true},
        {-5, -5, 0, 0, true},
        {100000, 8, MaxImageSide, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::size_t warningsBefore = world.log().warningCount();
        auto image = renderer->renderToImage(world, subject, {}, 60, c.w, c.h, {1, 0, 0, 0.5f});
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.expectW);
        EXPECT_EQ(image->height, c.expectH);
        EXPECT_EQ(world.log().warningCount() - warningsBefore, c.logs ? 1u : 0u);
        if (image->width > 0) {
            // Alpha 0.5 is 127.5 of 255 and must round up to 128. The last pixel shows that the
            // fill reaches the far corner.
            EXPECT_EQ(image->pixel(image->width - 1, image->height - 1), glm::u8vec4(255, 0, 0, 128));
        }
    }
}

} // namespace
} // namespace engine
