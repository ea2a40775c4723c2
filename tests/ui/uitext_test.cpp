// UiText: laid out with the system's font stack at window resolution, and only again when
// something that matters changed. The fake font stands in for the real one.
#include <cmath>
#include <functional>

#include "UiTestSupport.h"

using namespace engine;

// Each test starts from one canvas with a single 400 x 100 label reading "Hello" at size 40. The
// raw pointers only borrow the objects, since the make functions and addComponent hand back
// references.
class UiTextTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        root = &makeCanvas();
        box = &makeBox(*root, "label", {540, 960}, {400, 100});
        text = &box->addComponent<UiText>();
        TextStyle style;
        // The widths in the tests below rest on this size: a glyph advances 20 units at size 40,
        // half the size.
        style.size = 40;
        text->setStyle(style);
        text->setText("Hello");
    }
    RectTransform& rect() { return *box->getComponent<RectTransform>(); }

    SceneObject* root = nullptr;
    SceneObject* box = nullptr;
    UiText* text = nullptr;
};

// The steps run in order on the same label and their changes pile up, so each is judged against
// the state the previous one left. Moving a step can change what it proves.
TEST_F(UiTextTest, IsLaidOutAgainOnlyWhenSomethingThatMattersChanged) {
    frame();
    draw();
    // This first layout is the baseline. Setting the style and the text in SetUp cost no layout of
    // its own, or the count would be higher.
    ASSERT_EQ(fonts->calls, 1);
    struct Step { const char* name; std::function<void()> change; bool relayout; };
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"the same text again", [&] { text->setText("Hello"); }, false},
        {"a new text", [&] { text->setText("Bye"); }, true},
        {"an equal style", [&] { text->setStyle(TextStyle(text->style())); }, false},
        {"a bigger size", [&] { TextStyle s = text->style(); s.size = 50; text->setStyle(s); }, true},
        {"the rect moves", [&] { rect().setAnchoredPosition({100, 200}); }, false},
        {"the rect turns and pops", [&] { rect().setZRotation(10); rect().setScale({1.2f, 1.2f}); }, false},
        {"the colour", [&] { text->setColour({1, 0, 0, 1}); }, false},
        {"the rect resizes", [&] { rect().setSizeDelta({300, 100}); }, true},
        {"the parent stretches it", [&] { rect().setAnchors({0, 0.5f}, {1, 0.5f}); }, true},
        {"the window resizes", [&] { setWindow(540, 960); }, true},
        {"the atlas changes", [&] { ++fonts->atlas()->version; }, true},
        {"another font stack", [&] { fonts = std::make_shared<uitest::FakeFontStack>(); ui->setFonts(fonts); }, true},
    };
    for (const Step& s : steps) {
        const auto old = fonts;
        const int before = fonts->calls;
        s.change();
        frame();
        draw();
        draw(); // a second build in the same frame never lays out
        // The last step swaps the font stack, and the new fake has its own counter, so subtracting
        // the old one's count would be meaningless there.
        const int layouts = fonts == old ? fonts->calls - before : fonts->calls;
        EXPECT_EQ(layouts, s.relayout ? 1 : 0) << s.name;
    }
}

TEST_F(UiTextTest, LaysOutAtWindowResolution) {
    setWindow(540, 960);
    TextStyle s = text->style();
    s.minSize = 12;
    text->setStyle(s);
    draw();
    EXPECT_EQ(fonts->lastBox, glm::vec2(200, 50)); // the 400 x 100 rect, in pixels
    // The window is half the canvas scale, so size 40 becomes 20 pixels and the minimum 12 becomes
    // 6.
    EXPECT_FLOAT_EQ(fonts->lastStyle.size, 20);
    EXPECT_FLOAT_EQ(fonts->lastStyle.minSize, 6);
    EXPECT_FLOAT_EQ(text->usedSize(), 40); // reported back in canvas units
}

// A text that pops is made at its largest size and drawn down to its own: the font is asked for
// the bigger glyphs, and what is drawn, its wrapping and its size in canvas units stay the same.
TEST_F(UiTextTest, DetailMakesTheGlyphsBiggerAndDrawsThemAtTheSameSize) {
    setWindow(540, 960);
    rect().setSizeDelta({150, 100});
    text->setText("aaaa bbbb"); // two lines in 150 units at size 40
    const auto plain = draw();
    ASSERT_FALSE(plain.quads.empty());
    EXPECT_EQ(text->lineCount(), 2);

    text->setDetail(1.5f);
    const auto detailed = draw();
    EXPECT_EQ(fonts->lastBox, glm::vec2(112.5f, 75)) << "the 150 x 100 rect, in pixels, times 1.5";
    EXPECT_FLOAT_EQ(fonts->lastStyle.size, 30);
    EXPECT_EQ(text->lineCount(), 2);
    EXPECT_FLOAT_EQ(text->usedSize(), 40);
    ASSERT_EQ(detailed.quads.size(), plain.quads.size());
    for (std::size_t i = 0; i < plain.quads.size(); ++i)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(detailed.quads[i].corners[c].x, plain.quads[i].corners[c].x, 1e-3f) << i;
            EXPECT_NEAR(detailed.quads[i].corners[c].y, plain.quads[i].corners[c].y, 1e-3f) << i;
        }

    // Nothing below the text's own size, and nothing that is not a number.
    for (float odd : {1.0f, 0.5f, 0.0f, -2.0f, std::nanf(""), INFINITY}) {
        text->setDetail(odd);
        EXPECT_FLOAT_EQ(text->detail(), 1.0f) << odd;
        draw();
        EXPECT_FLOAT_EQ(fonts->lastStyle.size, 20) << odd;
    }
}

TEST_F(UiTextTest, WrapsToTheRectWidthTheSameAtEveryWindowSize) {
    text->setText("aaaa bbbb cccc"); // words of 80 units with 20-unit spaces at size 40
    struct Case { float width; int lines; };
    for (glm::ivec2 w : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(1920, 1080)}) {
        setWindow(w.x, w.y);
        // The whole text is 280 units and fits in 400. In 200 two words take 180 and the third
        // wraps; in 100 even two words are too wide, so each gets its own line.
        for (const Case c : {Case{400, 1}, Case{200, 2}, Case{100, 3}}) {
            rect().setSizeDelta({c.width, 300});
            EXPECT_EQ(text->lineCount(), c.lines) << w.x << "x" << w.y << ", width " << c.width;
        }
    }
    TextStyle s = text->style();
    // The rect is still 100 wide from the last case, so the unwrapped 280 units stay on one line
    // and overflow.
    s.wrap = false;
    text->setStyle(s);
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_FALSE(text->fits());
}

TEST_F(UiTextTest, ShrinkToFitReducesTheSize) {
    rect().setSizeDelta({200, 100});
    text->setText(std::string(20, 'a')); // 400 units wide at size 40
    TextStyle s = text->style();
    s.wrap = false;
    text->setStyle(s);
    EXPECT_FLOAT_EQ(text->usedSize(), 40);
    EXPECT_FALSE(text->fits());

    // Halving the width from 400 to 200 units means halving the size, 40 to 20. The result is in
    // canvas units, so it must not vary with the window.
    s.shrinkToFit = true;
    text->setStyle(s);
    for (glm::ivec2 w : {glm::ivec2(1080, 1920), glm::ivec2(540, 960)}) {
        setWindow(w.x, w.y);
        EXPECT_FLOAT_EQ(text->usedSize(), 20) << w.x; // 20 glyphs of 10 fill the 200 units
        EXPECT_TRUE(text->fits()) << w.x;
    }
}

TEST_F(UiTextTest, TextsLaidOutBeforeTheAtlasChangedAreLaidOutAgainBeforeDrawing) {
    fonts->growOnNewText = true;
    auto& other = makeBox(*root, "other", {540, 500}, {400, 100}).addComponent<UiText>();
    other.setText("World");
    draw();
    // "Hello" went first; "World" then changed the atlas, so "Hello" was redone.
    EXPECT_EQ(fonts->laidOut, (std::vector<std::string>{"Hello", "World", "Hello"}));
    // Nothing changed since the last draw, so the count stays at three: redoing "Hello" did not
    // invalidate "World" in turn.
    draw();
    EXPECT_EQ(fonts->calls, 3);
}

TEST_F(UiTextTest, WithoutFontsTextsAreSkippedWithOneLogLine) {
    ui->setFonts(nullptr);
    makeImage(*root, "bg", {100, 100}, {50, 50});
    // Several frames are needed to show that the log line isn't repeated with each draw.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(draw().quads.size(), 1u); // the image still draws
    }
    EXPECT_EQ(logLinesContaining("no font stack"), 1u);
    EXPECT_TRUE(text->layout().glyphs.empty());

    ui->setFonts(fonts);
    // One quad for the image and five for the letters of "Hello": the text recovers once fonts are
    // back, without being set again.
    EXPECT_EQ(draw().quads.size(), 6u);
}

// No frame or draw runs here: asking for the line count or the layout must itself bring a stale
// layout up to date.
TEST_F(UiTextTest, LayoutCanBeAskedForOutsideAFrame) {
    rect().setSizeDelta({100, 300}); // five glyphs a line
    text->setText("Hello");
    // Five glyphs of 20 units fill the 100 exactly, and an exact fit doesn't wrap.
    EXPECT_EQ(text->lineCount(), 1);
    text->setText("Hi you");
    EXPECT_EQ(text->lineCount(), 2);
    // "Hi you" needs 120 units, so it breaks at the space, which yields no glyph: two letters plus
    // three.
    EXPECT_EQ(text->layout().glyphs.size(), 5u);
}
