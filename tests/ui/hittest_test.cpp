// Hit testing: draw order, canvases, inactive parents, non-raycast graphics, rotated rects.
#include "UiTestSupport.h"

#include "engine/ui/UiGroup.h"

using namespace engine;

class HitTest : public uitest::UiFixture {
protected:
    // Two overlapping 200 x 200 buttons: A at x 100..300, B (later, on top) at x 200..400, both
    // at y 900..1100.
    void SetUp() override {
        root = &makeCanvas();
        a = &makeButton(*root, "A", {200, 1000}, {200, 200});
        b = &makeButton(*root, "B", {300, 1000}, {200, 200});
    }
    SceneObject* hit(glm::vec2 canvasPoint) { return ui->hitTest(world, px(canvasPoint)); }

    SceneObject* root = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
};

TEST_F(HitTest, LaterSiblingsAreOnTop) {
    struct Case { glm::vec2 at; std::string want; };
    const Case cases[] = {
        {{150, 1000}, "A"},     // A only
        {{250, 1000}, "B"},     // the overlap: B is drawn later
        {{350, 1000}, "B"},     // B only
        {{300, 1100}, "B"},     // on B's top edge
        {{50, 1000}, "-"},      // nothing
    };
    for (const Case& c : cases) {
        SceneObject* h = hit(c.at);
        EXPECT_EQ(h ? h->name() : "-", c.want) << "at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(HitTest, ChildrenAreOnTopOfTheirParentAndOfEarlierSiblingsSubtrees) {
    // A child of A drawn over the overlap still loses to B, which comes after A's whole subtree.
    auto& icon = makeImage(a->object(), "icon", {150, 100}, {40, 40}); // A-local: centred at x 250
    EXPECT_EQ(hit({250, 1000}), &b->object());
    EXPECT_EQ(hit({180, 1000}), &a->object());
    b->object().setActive(false);
    EXPECT_EQ(hit({250, 1000}), &icon.object());
}

TEST_F(HitTest, InactiveParentsHideTheirWholeSubtree) {
    auto& panel = makeBox(*root, "panel", {300, 1000}, {400, 400});
    auto& cover = makeButton(panel, "cover", {200, 200}, {400, 400}); // fills the panel
    EXPECT_EQ(hit({250, 1000}), &cover.object());
    panel.setActive(false);
    EXPECT_TRUE(cover.object().activeSelf());
    EXPECT_EQ(hit({250, 1000}), &b->object());
    panel.setActive(true);
    EXPECT_EQ(hit({250, 1000}), &cover.object());
}

TEST_F(HitTest, GraphicsThatAreNotRaycastTargetsLetHitsThrough) {
    auto& overlay = makeImage(*root, "overlay", {300, 1000}, {400, 400});
    EXPECT_EQ(hit({250, 1000}), &overlay.object());

    overlay.setRaycastTarget(false);
    EXPECT_EQ(hit({250, 1000}), &b->object());

    overlay.setRaycastTarget(true);
    overlay.setEnabled(false); // a disabled image is neither drawn nor hit
    EXPECT_EQ(hit({250, 1000}), &b->object());

    // Texts let pointers through unless asked.
    auto& label = makeBox(*root, "label", {300, 1000}, {400, 400}).addComponent<UiText>();
    EXPECT_EQ(hit({250, 1000}), &b->object());
    label.setRaycastTarget(true);
    EXPECT_EQ(hit({250, 1000}), &label.object());
}

TEST_F(HitTest, GroupsThatDoNotBlockRaycastsPassHitsThroughTheirSubtree) {
    auto& panel = makeBox(*root, "panel", {300, 1000}, {400, 400});
    auto& cover = makeButton(panel, "cover", {200, 200}, {400, 400});
    auto& group = panel.addComponent<UiGroup>();
    group.setAlpha(0); // invisible yet still in the way, as a faded-out popup would be
    EXPECT_EQ(hit({250, 1000}), &cover.object());
    group.setBlocksRaycasts(false);
    EXPECT_EQ(hit({250, 1000}), &b->object());
}

TEST_F(HitTest, HigherSortOrderCanvasesAreOnTopWhateverTheirCreationOrder) {
    auto& popup = makeCanvas("popup");
    auto& sheet = makeImage(popup, "sheet", {540, 960}, {1080, 1920});
    EXPECT_EQ(hit({250, 1000}), &sheet.object());
    root->getComponent<Canvas>()->setSortOrder(5);
    EXPECT_EQ(hit({250, 1000}), &b->object());
    root->getComponent<Canvas>()->setEnabled(false); // a disabled canvas is gone altogether
    EXPECT_EQ(hit({250, 1000}), &sheet.object());
}

TEST_F(HitTest, RotatedRectsAreHitByTheirRealShape) {
    // A 200 x 200 diamond: a square turned 45 degrees about its centre.
    auto& diamond = makeImage(*root, "diamond", {700, 500}, {200, 200});
    diamond.object().getComponent<RectTransform>()->setZRotation(45);
    EXPECT_EQ(hit({700, 500}), &diamond.object());
    EXPECT_EQ(hit({700, 635}), &diamond.object());  // the top tip reaches 141 up
    EXPECT_EQ(hit({790, 590}), nullptr);            // inside the unrotated square, outside the diamond
    EXPECT_EQ(hit({610, 410}), nullptr);
}

TEST_F(HitTest, HitsFollowTheWindowSize) {
    setWindow(1920, 1080); // wide: scale 0.5625, the canvas widens around a left-pinned layout
    EXPECT_EQ(hit({250, 1000}), &b->object());
    EXPECT_EQ(hit({150, 1000}), &a->object());
    EXPECT_EQ(ui->hitTest(world, {150 * 0.5625f, 1080 - 1000 * 0.5625f}), &a->object());
}
