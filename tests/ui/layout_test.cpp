// Layout of anchored rects: canvas scaling, anchors, stretch, pivot, nesting, rotation, scale.
#include <array>
#include <initializer_list>

#include "UiTestSupport.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Corners in Quad2D order: top-left, top-right, bottom-right, bottom-left.
void expectCorners(const std::array<glm::vec2, 4>& got, std::initializer_list<glm::vec2> want, const char* what) {
    const char* names[] = {"top-left", "top-right", "bottom-right", "bottom-left"};
    ASSERT_EQ(want.size(), 4u);
    int i = 0;
    for (const glm::vec2& w : want) {
        EXPECT_NEAR(got[i].x, w.x, 0.01f) << what << ' ' << names[i];
        EXPECT_NEAR(got[i].y, w.y, 0.01f) << what << ' ' << names[i];
        ++i;
    }
}

struct WindowCase {
    glm::ivec2 window;
    float scale;
    glm::vec2 canvasSize;
};

const WindowCase windows[] = {
    {{1080, 1920}, 1.0f, {1080, 1920}},
    {{540, 960}, 0.5f, {1080, 1920}},
    {{1920, 1080}, 0.5625f, {1920 / 0.5625f, 1920}}, // wide: height decides, the canvas widens
};

} // namespace

class LayoutTest : public UiFixture, public ::testing::WithParamInterface<WindowCase> {};
class LayoutEdgeTest : public UiFixture {};

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, ::testing::ValuesIn(windows), [](const auto& info) {
    return std::to_string(info.param.window.x) + "x" + std::to_string(info.param.window.y);
});

TEST_P(LayoutTest, CanvasScalesToFitAndFillsTheWindow) {
    const WindowCase& c = GetParam();
    setWindow(c.window.x, c.window.y);
    auto& cv = *makeCanvas().getComponent<Canvas>();
    EXPECT_FLOAT_EQ(cv.scale(), c.scale);
    EXPECT_NEAR(cv.size().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(cv.size().y, c.canvasSize.y, 0.01f);
    const auto corners = cv.placement().windowCorners();
    expectCorners(corners, {glm::vec2(0, 0), glm::vec2(c.window.x, 0), glm::vec2(c.window), glm::vec2(0, c.window.y)}, "canvas");
}

TEST_P(LayoutTest, AnchoredCornersFollowTheirEdges) {
    const WindowCase& c = GetParam();
    setWindow(c.window.x, c.window.y);
    const float s = c.scale;
    const glm::vec2 W(c.window);
    auto& root = makeCanvas();

    // Pinned to the top-left corner, pivot there: 20 in from the left, 30 down from the top.
    auto& tl = world.createObject("tl", &root).addComponent<RectTransform>();
    tl.pin({0, 1}, {20, -30}, {200, 100});
    expectCorners(tl.windowCorners(), {s * glm::vec2(20, 30), s * glm::vec2(220, 30), s * glm::vec2(220, 130), s * glm::vec2(20, 130)}, "top-left pin");

    // Pinned to the bottom-right corner: stays there however wide the window is.
    auto& br = world.createObject("br", &root).addComponent<RectTransform>();
    br.pin({1, 0}, {-10, 10}, {100, 50});
    expectCorners(br.windowCorners(), {W - s * glm::vec2(110, 60), W - s * glm::vec2(10, 60), W - s * glm::vec2(10, 10), W - s * glm::vec2(110, 10)}, "bottom-right pin");

    // Stretched with insets left 10, bottom 20, right 30, top 40: the insets scale, the rest stretches.
    auto& st = world.createObject("stretch", &root).addComponent<RectTransform>();
    st.stretch({10, 20}, {30, 40});
    expectCorners(st.windowCorners(), {s * glm::vec2(10, 40), glm::vec2(W.x - 30 * s, 40 * s), W - s * glm::vec2(30, 20), glm::vec2(10 * s, W.y - 20 * s)}, "stretch");
    EXPECT_NEAR(st.size().x, c.canvasSize.x - 40, 0.01f);
    EXPECT_NEAR(st.size().y, c.canvasSize.y - 60, 0.01f);
}

TEST_P(LayoutTest, PivotPlacesTheRectAroundTheAnchorPoint) {
    const WindowCase& c = GetParam();
    setWindow(c.window.x, c.window.y);
    const float s = c.scale;
    const glm::vec2 centre = glm::vec2(c.window) * 0.5f;
    auto& rt = world.createObject("box", &makeCanvas()).addComponent<RectTransform>();
    // Centre anchor, pivot at the bottom-right: the box hangs up and left of the centre.
    rt.pin({0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50});
    EXPECT_EQ(rt.rect().min, glm::vec2(-100, 0));
    EXPECT_EQ(rt.rect().max, glm::vec2(0, 50));
    expectCorners(rt.windowCorners(), {centre + s * glm::vec2(-100, -50), centre + s * glm::vec2(0, -50), centre, centre + s * glm::vec2(-100, 0)}, "pivot");
}

TEST_F(LayoutEdgeTest, NestedRectsUseTheNearestAncestorRect) {
    auto& root = makeCanvas();
    // A 400 x 300 panel with its bottom-left at (100, 200).
    auto& panel = world.createObject("panel", &root);
    panel.addComponent<RectTransform>().pin({0, 0}, {0, 0}, {100, 200}, {400, 300});
    // A plain object without a rect in between passes the panel's rect on.
    auto& group = world.createObject("group", &panel);
    // Anchored to the panel's top-right, 10 in.
    auto& badge = world.createObject("badge", &group).addComponent<RectTransform>();
    badge.pin({1, 1}, {-10, -10}, {50, 40});
    // Stretched over the right half of the panel, 5 smaller on each side.
    auto& half = world.createObject("half", &panel).addComponent<RectTransform>();
    half.setAnchors({0.5f, 0}, {1, 1});
    half.setPivot({0.5f, 0.5f});
    half.setSizeDelta({-10, -10});
    half.setAnchoredPosition({0, 0});

    // Panel spans x 100..500, y 200..500 in canvas units; window y = 1920 - canvas y.
    expectCorners(badge.windowCorners(), {{440, 1430}, {490, 1430}, {490, 1470}, {440, 1470}}, "badge");
    EXPECT_EQ(half.size(), glm::vec2(190, 290));
    expectCorners(half.windowCorners(), {{305, 1425}, {495, 1425}, {495, 1715}, {305, 1715}}, "half");

    // The children follow when the panel moves.
    panel.getComponent<RectTransform>()->setAnchoredPosition({200, 200});
    EXPECT_NEAR(badge.windowCorners()[0].x, 540, 0.01f);
}

TEST_F(LayoutEdgeTest, RotationTurnsCounterClockwiseAboutThePivotAndIsInherited) {
    auto& root = makeCanvas();
    auto& arm = world.createObject("arm", &root);
    auto& armRect = arm.addComponent<RectTransform>();
    armRect.pin({0, 0}, {0.5f, 0.5f}, {540, 960}, {200, 100}); // centred on the window
    armRect.setZRotation(90);
    // 90 degrees counter-clockwise on screen: the rect's top-left corner swings to the bottom-left.
    expectCorners(armRect.windowCorners(), {{490, 1060}, {490, 860}, {590, 860}, {590, 1060}}, "rotated");

    // A child 100 to the right of the arm's pivot ends up 100 above it on screen, twice as far
    // when the arm is scaled by 2, and its own rect is rotated and scaled too.
    auto& tip = world.createObject("tip", &arm).addComponent<RectTransform>();
    tip.pin({0.5f, 0.5f}, {100, 0}, {20, 10});
    EXPECT_NEAR(tip.windowCenter().x, 540, 0.01f);
    EXPECT_NEAR(tip.windowCenter().y, 860, 0.01f);
    armRect.setScale({2, 2});
    EXPECT_NEAR(tip.windowCenter().y, 760, 0.01f);
    const auto c = tip.windowCorners();
    EXPECT_NEAR(glm::distance(c[0], c[1]), 40, 0.01f); // its 20-unit width, doubled
    EXPECT_NEAR(c[0].x, c[1].x, 0.01f);                // and standing upright
}

TEST_F(LayoutEdgeTest, ScaleIsAboutThePivot) {
    auto& rt = world.createObject("box", &makeCanvas()).addComponent<RectTransform>();
    rt.pin({0, 0}, {0, 0}, {100, 100}, {50, 50});
    rt.setScale({2, 3});
    // The bottom-left (the pivot) stays; the rect grows up and right.
    expectCorners(rt.windowCorners(), {{100, 1670}, {200, 1670}, {200, 1820}, {100, 1820}}, "scaled");
    EXPECT_EQ(rt.size(), glm::vec2(50, 50)); // the rect itself is unscaled
}

TEST_F(LayoutEdgeTest, AnEmptyWindowCollapsesTheCanvasWithoutFailing) {
    setWindow(0, 0);
    auto& root = makeCanvas();
    makeImage(root, "img", {100, 100}, {50, 50});
    EXPECT_FLOAT_EQ(root.getComponent<Canvas>()->scale(), 0);
    EXPECT_EQ(ui->hitTest(world, {0, 0}), nullptr);
    frame();
    EXPECT_TRUE(draw().quads.empty());
    EXPECT_TRUE(draw().quads.empty());
    EXPECT_EQ(logLinesContaining("no area"), 1u); // said once, not every frame

    setWindow(1080, 1920);
    EXPECT_EQ(draw().quads.size(), 1u);
}

TEST_F(LayoutEdgeTest, InvalidReferenceResolutionIsLoggedAndIgnored) {
    auto& cv = *makeCanvas().getComponent<Canvas>();
    cv.setReferenceResolution({0, 1920});
    EXPECT_EQ(cv.referenceResolution(), Canvas::DefaultReference);
    EXPECT_EQ(logLinesContaining("reference resolution"), 1u);
    cv.setReferenceResolution({540, 960}); // a valid one is taken
    EXPECT_FLOAT_EQ(cv.scale(), 2.0f);
}
