// Scroll list: drags and the wheel within the limits, short content, clipping, and drags that
// take the click away from the button under the pointer.
#include "UiTestSupport.h"

#include "engine/ui/ScrollList.h"

using namespace engine;
using Events = std::vector<std::string>;

class ScrollTest : public uitest::UiFixture {
protected:
    // A 600 x 800 viewport (canvas x 240..840, y 560..1360) over a list of 100-unit rows.
    void SetUp() override {
        root = &makeCanvas();
        auto& view = makeBox(*root, "view", {540, 960}, {600, 800});
        view.addComponent<UiImage>().setColour({0, 0, 0, 0}); // invisible, but takes drags
        list = &view.addComponent<ScrollList>();
        auto& c = world.createObject("content", &view);
        content = &c.addComponent<RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setAnchoredPosition({0, 0});
        setRows(20);
    }
    void setRows(int n) {
        for (int i = static_cast<int>(rows.size()); i < n; ++i) {
            auto& row = world.createObject("row" + std::to_string(i), &content->object());
            row.addComponent<RectTransform>().pin({0.5f, 1}, {0.5f, 1}, {0, -100.0f * i}, {600, 100});
            row.addComponent<UiImage>();
            rows.push_back(&row.addComponent<Button>());
        }
        content->setSizeDelta({0, 100.0f * n});
    }
    // Window point of a row's centre at scroll position 0.
    glm::vec2 rowAt(int i) { return px({540, 1310 - 100.0f * i}); }
    glm::vec2 windowUnits(float units) { return {0, units * root->getComponent<Canvas>()->scale()}; }
    // A drag in steps (the first beyond the threshold), window y up by `units` canvas units.
    void drag(glm::vec2 from, float units, int id = 0) {
        down(from, id);
        move(from - windowUnits(units * 0.5f), id);
        move(from - windowUnits(units), id);
        up(from - windowUnits(units), id);
        frame();
    }

    SceneObject* root = nullptr;
    ScrollList* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ScrollTest, ContentFollowsTheDragAtEveryWindowSize) {
    for (glm::ivec2 w : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(1920, 1080)}) {
        setWindow(w.x, w.y);
        list->setScrollPosition(0);
        drag(rowAt(3), 300);
        EXPECT_NEAR(list->scrollPosition(), 300, 0.01f) << w.x << "x" << w.y;
        drag(rowAt(3), -100);
        EXPECT_NEAR(list->scrollPosition(), 200, 0.01f) << w.x << "x" << w.y;
    }
}

TEST_F(ScrollTest, DragsStopAtTheLimits) {
    EXPECT_FLOAT_EQ(list->maxScroll(), 1200); // 2000 of rows in an 800 view
    struct Case { const char* name; float start, dragUnits, want; };
    const Case cases[] = {
        {"down past the top", 0, -300, 0},
        {"up past the bottom", 1000, 600, 1200},
        {"far past the bottom", 0, 5000, 1200},
        {"back from the bottom", 1200, -200, 1000},
    };
    for (const Case& c : cases) {
        list->setScrollPosition(c.start);
        drag(px({540, 900}), c.dragUnits);
        EXPECT_NEAR(list->scrollPosition(), c.want, 0.01f) << c.name;
    }
    // Past a limit and back: the content turns with the pointer at once, not after paying
    // back the overshoot.
    list->setScrollPosition(0);
    const glm::vec2 at = px({540, 900});
    down(at);
    move(at + windowUnits(300)); // 300 down: held at the top
    move(at + windowUnits(200)); // then 100 up
    up(at + windowUnits(200));
    frame();
    EXPECT_NEAR(list->scrollPosition(), 100, 0.01f);
}

TEST_F(ScrollTest, WheelScrollsTheListUnderThePointer) {
    const glm::vec2 inside = px({540, 900});
    wheel(inside, -2); // towards the user: further down the list
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 240);
    wheel(inside, 1);
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 120);
    wheel(inside, 5);
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    wheel(px({540, 200}), -1); // below the viewport: not this list
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    wheel(inside, -100);
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1200);
}

TEST_F(ScrollTest, ShortContentStaysAtTheTop) {
    for (auto* r : rows) world.remove(r->object());
    rows.clear();
    setRows(3); // 300 in an 800 view
    frame();
    EXPECT_FLOAT_EQ(list->maxScroll(), 0);
    drag(px({540, 1200}), 200);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    drag(px({540, 1200}), -200);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    wheel(px({540, 1200}), -3);
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    content->setAnchoredPosition({0, -150}); // the game put it lower: the list puts it back
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
}

TEST_F(ScrollTest, ShrinkingContentIsPulledBackInsideTheLimits) {
    list->setScrollPosition(1200);
    content->setSizeDelta({0, 1000});
    frame();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 200);
}

TEST_F(ScrollTest, ADragBeyondTheThresholdTakesTheClickAway) {
    record(*rows[3]);
    struct Case { const char* name; float movePixels; Events want; bool scrolled; };
    const Case cases[] = {
        {"jitter within the threshold", 8, {"row3.down", "row3.press", "row3.release", "row3.click"}, false},
        {"a real drag", 40, {"row3.down", "row3.press", "row3.release"}, true},
    };
    for (const Case& c : cases) {
        events.clear();
        list->setScrollPosition(0);
        down(rowAt(3));
        frame();
        move(rowAt(3) - glm::vec2(0, c.movePixels));
        frame();
        if (c.scrolled) {
            // The release comes when the drag starts, so the row stops looking pressed.
            EXPECT_EQ(events, (Events{"row3.down", "row3.press", "row3.release"})) << c.name;
            EXPECT_TRUE(ui->dragging(0));
        }
        up(rowAt(3) - glm::vec2(0, c.movePixels));
        frame();
        EXPECT_EQ(events, c.want) << c.name;
        EXPECT_EQ(list->scrollPosition() > 0, c.scrolled) << c.name;
    }
}

TEST_F(ScrollTest, ChildrenAreClippedToTheViewportForDrawingAndHits) {
    makeImage(*root, "outside", {100, 100}, {50, 50}); // not in the list
    const DrawList2D list2d = draw();
    int clippedRows = 0;
    for (const Quad2D& q : list2d.quads) {
        if (q.clipMax.x > q.clipMin.x) {
            ++clippedRows;
            EXPECT_EQ(q.clipMin, glm::vec2(240, 560));
            EXPECT_EQ(q.clipMax, glm::vec2(840, 1360));
        }
    }
    EXPECT_EQ(clippedRows, 20);
    EXPECT_EQ(list2d.quads.back().clipMin, list2d.quads.back().clipMax); // "outside" clips nothing

    // Row 12 lies below the viewport: a tap there must not reach it, until it is scrolled in.
    EXPECT_EQ(ui->hitTest(world, rowAt(12)), nullptr);
    list->setScrollPosition(1000);
    EXPECT_EQ(ui->hitTest(world, rowAt(2)), &rows[12]->object());
}

TEST_F(ScrollTest, AViewportWithNoAreaHidesItsRows) {
    // The clip shrinks to nothing; as a Quad2D an empty clip would mean "no clipping", so the
    // rows must be left out instead.
    list->object().getComponent<RectTransform>()->setSizeDelta({600, 0});
    EXPECT_TRUE(draw().quads.empty());
    EXPECT_EQ(ui->hitTest(world, rowAt(0)), nullptr);
}
