// The draw list: order, what is left out, colours with group alpha and tints, sprites, corner
// radii, and text glyph quads.
#include "UiTestSupport.h"

#include "engine/ui/UiGroup.h"

using namespace engine;

class DrawListTest : public uitest::UiFixture {
protected:
    void SetUp() override { root = &makeCanvas(); }
    // The quads' colours' red channel, which the tests use as a name tag.
    static std::vector<float> tags(const DrawList2D& l) {
        std::vector<float> out;
        for (const Quad2D& q : l.quads) out.push_back(q.colour.r);
        return out;
    }
    UiImage& tagged(SceneObject& parent, float tag, glm::vec2 centre = {300, 300}) {
        UiImage& img = makeImage(parent, "tag" + std::to_string(tag), centre, {100, 100});
        img.setColour({tag, 1, 1, 1});
        return img;
    }
    SceneObject* root = nullptr;
};

TEST_F(DrawListTest, QuadsComeInHierarchyPreOrderAndCanvasSortOrder) {
    auto& a = tagged(*root, 0.1f);
    tagged(a.object(), 0.2f);
    tagged(a.object(), 0.3f);
    tagged(*root, 0.4f);
    auto& over = makeCanvas("over");
    tagged(over, 0.9f);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.9f}));
    over.getComponent<Canvas>()->setSortOrder(-1); // now beneath the first canvas
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.9f, 0.1f, 0.2f, 0.3f, 0.4f}));
}

// The UI system keeps its canvases in a list it updates as they come and go: the order must
// still be the hierarchy's, whatever order they went live in and however they were moved.
TEST_F(DrawListTest, CanvasesKeepHierarchyOrderAsTheyComeGoAndMove) {
    tagged(*root, 0.1f);
    auto& second = makeCanvas("second");
    tagged(second, 0.5f);
    root->getComponent<Canvas>()->setEnabled(false); // leaves the list, then joins it last
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.5f}));
    root->getComponent<Canvas>()->setEnabled(true);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f, 0.5f}));

    auto& late = world.createObject("late");
    root->setParent(&late); // now after the second canvas
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.5f, 0.1f}));

    auto& inner = makeCanvas("inner");
    tagged(inner, 0.7f);
    inner.setParent(&second); // inside another canvas: drawn as part of it
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.5f, 0.7f, 0.1f}));
    second.setActive(false);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f}));
    second.setActive(true);
    world.remove(*root);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.5f, 0.7f}));
}

// What the system learnt of a node's components in one draw is kept for the next: components added
// later, nodes coming in before others, and a new object where a removed one was must all show.
TEST_F(DrawListTest, EachDrawSeesComponentsAddedAndNodesThatCameOrWent) {
    auto& box = makeBox(*root, "box", {300, 300}, {100, 100});  // nothing to draw yet
    tagged(*root, 0.3f);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.3f}));

    box.addComponent<UiImage>().setColour({0.1f, 1, 1, 1});
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f, 0.3f}));
    box.addComponent<UiGroup>().setAlpha(0.5f);  // after the image on the same object
    const DrawList2D faded = draw();
    ASSERT_EQ(faded.quads.size(), 2u);
    EXPECT_NEAR(faded.quads[0].colour.a, 0.5f, 1e-6f);
    EXPECT_NEAR(faded.quads[1].colour.a, 1.0f, 1e-6f);

    auto& before = tagged(box, 0.2f);  // now walked before the 0.3 image
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    world.remove(before.object());
    world.runFrame(1 / 80.f);  // freed
    tagged(box, 0.25f);        // walked where the removed one was
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f, 0.25f, 0.3f}));
    box.setActive(false);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.3f}));
    box.setActive(true);
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.1f, 0.25f, 0.3f}));
}

// The kept facets mark an object's first 64 components; an image and a group after those still
// draw and fade.
TEST_F(DrawListTest, ComponentsPastTheSixtyFourthStillDrawAndFade) {
    auto& crowded = makeBox(*root, "crowded", {300, 300}, {100, 100});
    while (crowded.components().size() < 64) crowded.addComponent<UiGroup>();
    crowded.addComponent<UiImage>().setColour({0.4f, 1, 1, 1});
    for (int walk = 0; walk < 2; ++walk) {  // found by casts, then from the kept facets
        const DrawList2D l = draw();
        EXPECT_EQ(tags(l), (std::vector<float>{0.4f}));
    }
    crowded.addComponent<UiGroup>().setAlpha(0.5f);
    for (int walk = 0; walk < 2; ++walk) {
        const DrawList2D l = draw();
        ASSERT_EQ(l.quads.size(), 1u);
        EXPECT_NEAR(l.quads[0].colour.a, 0.5f, 1e-6f);
    }
}

TEST_F(DrawListTest, InactiveDisabledAndUncanvassedGraphicsAreLeftOut) {
    auto& hidden = tagged(*root, 0.1f);
    tagged(hidden.object(), 0.2f);
    hidden.object().setActive(false);
    tagged(*root, 0.3f).setEnabled(false);
    tagged(*root, 0.4f);
    tagged(world.createObject("loose"), 0.5f); // under no canvas
    tagged(*root, 0.6f).setColour({0.6f, 1, 1, 0}); // fully transparent
    EXPECT_EQ(tags(draw()), (std::vector<float>{0.4f}));
}

TEST_F(DrawListTest, GroupAlphasMultiplyDownIntoImagesAndTexts) {
    auto& outer = makeBox(*root, "outer", {540, 960}, {600, 600});
    outer.addComponent<UiGroup>().setAlpha(0.5f);
    auto& inner = makeBox(outer, "inner", {300, 300}, {400, 400});
    inner.addComponent<UiGroup>().setAlpha(0.5f);
    UiImage& img = makeImage(inner, "img", {200, 200}, {100, 100});
    img.setColour({1, 0, 0, 0.8f});
    UiText& txt = inner.addComponent<UiText>();
    txt.setText("A");
    txt.setColour({0, 1, 0, 1});

    const DrawList2D l = draw();
    ASSERT_EQ(l.quads.size(), 2u); // the text's glyph (on inner) comes before inner's child
    EXPECT_TRUE(l.quads[0].alphaOnly);
    EXPECT_NEAR(l.quads[0].colour.a, 0.25f, 1e-6f);
    EXPECT_FALSE(l.quads[1].alphaOnly);
    EXPECT_NEAR(l.quads[1].colour.a, 0.2f, 1e-6f);
    EXPECT_EQ(glm::vec3(l.quads[1].colour), glm::vec3(1, 0, 0)); // alpha only, not the colour
}

TEST_F(DrawListTest, ButtonStateTintMultipliesIntoTheGraphicsColour) {
    Button& b = makeButton(*root, "b", {300, 300}, {200, 200});
    b.graphic()->setColour({1, 0.5f, 1, 1});
    down(px({300, 300}));
    frame();
    const glm::vec4 p = b.tints().pressed;
    EXPECT_EQ(draw().quads[0].colour, glm::vec4(p.r, 0.5f * p.g, p.b, p.a));
}

TEST_F(DrawListTest, SpritesMapTheirUvsAndCanKeepTheirAspect) {
    auto image = std::make_shared<Image>();
    image->width = 400;
    image->height = 100;
    UiImage& img = makeImage(*root, "pic", {500, 500}, {200, 200});
    img.setSprite({image, {0, 0}, {0.5f, 1}}); // the left half: 200 x 100 pixels, 2:1

    Quad2D q = draw().quads.at(0);
    EXPECT_EQ(q.texture, image.get());
    EXPECT_EQ(q.uv[0], glm::vec2(0, 0));
    EXPECT_EQ(q.uv[1], glm::vec2(0.5f, 0));
    EXPECT_EQ(q.uv[2], glm::vec2(0.5f, 1));
    EXPECT_EQ(q.uv[3], glm::vec2(0, 1));
    EXPECT_EQ(q.size, glm::vec2(200, 200));

    img.setPreserveAspect(true); // 2:1 in a square: full width, half height, centred
    q = draw().quads.at(0);
    EXPECT_EQ(q.size, glm::vec2(200, 100));
    EXPECT_EQ(q.corners[0], px({400, 550}));
    EXPECT_EQ(q.corners[2], px({600, 450}));
    EXPECT_EQ(ui->hitTest(world, px({500, 590})), &img.object()); // hits keep the whole rect

    img.setSprite({});
    EXPECT_EQ(draw().quads.at(0).texture, nullptr); // plain colour
}

TEST_F(DrawListTest, CornerRadiusScalesWithTheCanvasAndIsCapped) {
    UiImage& img = makeImage(*root, "pill", {500, 500}, {300, 100});
    img.setCornerRadius(20);
    struct Case { glm::ivec2 window; float radius, capped; };
    for (const Case c : {Case{{1080, 1920}, 20, 50}, Case{{540, 960}, 10, 25}}) {
        setWindow(c.window.x, c.window.y);
        img.setCornerRadius(20);
        EXPECT_FLOAT_EQ(draw().quads.at(0).cornerRadius, c.radius);
        img.setCornerRadius(500); // more than half the short side: a pill, not a broken shape
        EXPECT_FLOAT_EQ(draw().quads.at(0).cornerRadius, c.capped);
    }
}

TEST_F(DrawListTest, GlyphsBecomeAlphaOnlyQuadsOnTheAtlasInsideTheRect) {
    for (glm::ivec2 w : {glm::ivec2(1080, 1920), glm::ivec2(540, 960)}) {
        setWindow(w.x, w.y);
        const float s = root->getComponent<Canvas>()->scale();
        auto& box = makeBox(*root, "label", {540, 960}, {400, 100});
        UiText& t = box.addComponent<UiText>();
        TextStyle style;
        style.size = 40;
        t.setStyle(style);
        t.setText("Go ok"); // four glyphs; the fake font sets them left and top
        t.setColour({1, 1, 0, 1});

        const DrawList2D l = draw();
        ASSERT_EQ(l.quads.size(), 4u);
        for (const Quad2D& q : l.quads) {
            EXPECT_TRUE(q.alphaOnly);
            EXPECT_EQ(q.texture, fonts->atlas().get());
            EXPECT_EQ(q.colour, glm::vec4(1, 1, 0, 1));
            EXPECT_EQ(q.uv[2], glm::vec2(0.5f, 0.5f));
        }
        // The first glyph sits at the rect's top-left, 20 x 40 units, in window pixels.
        EXPECT_EQ(l.quads[0].corners[0], px({340, 1010}));
        EXPECT_EQ(l.quads[0].corners[2], px({360, 970}));
        // The third starts after "Go" and the space.
        EXPECT_EQ(l.quads[2].corners[0], px({400, 1010}));
        EXPECT_EQ(l.quads[0].size, glm::vec2(20, 40) * s);
        world.remove(box);
        frame();
    }
}

// A text's edge: the shadow and then the eight places of the outline, each a copy of every glyph
// in the edge's colour (with the group's alpha), all before the glyphs themselves; a
// transparent edge, or one without width or offset, adds nothing.
TEST_F(DrawListTest, ATextsEdgeDrawsUnderItsGlyphsInTheEdgeColour) {
    auto& box = makeBox(*root, "label", {540, 960}, {400, 100});
    box.addComponent<UiGroup>().setAlpha(0.5f);
    UiText& t = box.addComponent<UiText>();
    TextStyle style;
    style.size = 40;
    t.setStyle(style);
    t.setText("Go"); // two glyphs
    t.setColour({1, 1, 1, 1});
    struct Case {
        UiText::Edge edge;
        std::size_t copies; // sets of the two glyphs before the glyphs themselves
    };
    const Case cases[] = {
        {{{0, 0, 0, 0.8f}, 6, {0, -8}}, 9},
        {{{0, 0, 0, 0.8f}, 6, {0, 0}}, 8},
        {{{0, 0, 0, 0.8f}, 0, {4, -4}}, 1},
        {{{0, 0, 0, 0.0f}, 6, {0, -8}}, 0},
        {{{0, 0, 0, 0.8f}, 0, {0, 0}}, 0},
    };
    for (const Case& c : cases) {
        t.setEdge(c.edge);
        const DrawList2D l = draw();
        ASSERT_EQ(l.quads.size(), 2 * (c.copies + 1));
        const Quad2D& glyph = l.quads[2 * c.copies];
        EXPECT_EQ(glyph.colour, glm::vec4(1, 1, 1, 0.5f));
        EXPECT_EQ(glyph.corners[0], px({340, 1010}));
        for (std::size_t i = 0; i < 2 * c.copies; ++i) {
            EXPECT_EQ(l.quads[i].colour, glm::vec4(0, 0, 0, 0.4f));
            EXPECT_TRUE(l.quads[i].alphaOnly);
        }
        if (c.copies == 9) {
            // The shadow first, moved by its offset (y up); the outline's first place to the right.
            EXPECT_EQ(l.quads[0].corners[0], px({340, 1002}));
            EXPECT_EQ(l.quads[2].corners[0], px({346, 1010}));
        }
    }
}
