// Keyboard and controller focus: which button is next in each direction, what counts as on
// show, Enter as a tap, the ring, and scroll lists following the focus.
#include "UiTestSupport.h"

#include "engine/ui/ScrollList.h"

using namespace engine;
using Dir = UiFocus::Direction;

TEST(FocusNeighbour, PicksTheNearestInTheDirectionPreferringThoseInLine) {
    // Window pixels (y down): a wide button on top, two below it side by side, one far right.
    const std::vector<UiRect> r = {
        {{300, 100}, {700, 200}},   // 0 top
        {{100, 400}, {300, 480}},   // 1 lower left
        {{700, 400}, {900, 480}},   // 2 lower right
        {{1500, 120}, {1600, 180}}, // 3 far right, level with 0
    };
    struct Case { int from; Dir d; int expected; };
    const Case cases[] = {
        {0, Dir::Down, 1},   // both lower ones lie beside the top's span: the nearer gap wins (left)
        {1, Dir::Up, 0},     {2, Dir::Up, 0},
        {1, Dir::Right, 2},  {2, Dir::Left, 1},
        {0, Dir::Right, 3},  // in line across, although 2 is closer as the crow flies
        {3, Dir::Left, 0},
        {1, Dir::Left, -1},  {1, Dir::Down, -1}, {3, Dir::Up, -1}, // nothing that way: no wrap
        {7, Dir::Up, -1},    // not an index
    };
    for (const Case& c : cases) EXPECT_EQ(UiFocus::neighbour(r, c.from, c.d), c.expected) << c.from << " " << int(c.d);
}

class FocusTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        root = &makeCanvas();
        play = &makeButton(*root, "play", {540, 900}, {600, 200});
        left = &makeButton(*root, "left", {250, 500}, {300, 150});
        right = &makeButton(*root, "right", {830, 500}, {300, 150});
        for (auto* b : {play, left, right}) record(*b);
        frame();
    }
    void key(Key k) {
        world.input().queueKey(k, true);
        frame();
        world.input().queueKey(k, false);
        frame();
    }
    std::string focused() {
        auto* f = ui->focus().focused();
        return f ? f->name() : "";
    }
    SceneObject* root = nullptr;
    Button *play = nullptr, *left = nullptr, *right = nullptr;
};

TEST_F(FocusTest, ArrowsMoveByPositionAndEnterTapsTheFocusedButton) {
    EXPECT_EQ(focused(), "play") << "the first button on show";
    EXPECT_FALSE(ui->focus().ringShown()) << "no ring before a key is used";
    key(Key::Down); // the first press only shows where the focus is
    EXPECT_TRUE(ui->focus().ringShown());
    EXPECT_EQ(focused(), "play");
    key(Key::Down);
    EXPECT_EQ(focused(), "left");
    key(Key::Right);
    EXPECT_EQ(focused(), "right");
    key(Key::Right);
    EXPECT_EQ(focused(), "right") << "nothing further right";
    key(Key::Up);
    EXPECT_EQ(focused(), "play");
    events.clear();
    key(Key::Enter);
    EXPECT_EQ(events, (std::vector<std::string>{"play.down", "play.press", "play.release", "play.click"}));
    // A pointer press hides the ring until the keys are used again.
    tap(px({40, 40}));
    EXPECT_FALSE(ui->focus().ringShown());
}

TEST_F(FocusTest, ControllerDpadAndSouthWorkAsArrowsAndEnter) {
    world.input().queuePad(PadButton::DpadDown, true);
    frame();
    world.input().queuePad(PadButton::DpadDown, false);
    world.input().queuePad(PadButton::DpadDown, true);
    frame();
    EXPECT_EQ(focused(), "left");
    events.clear();
    world.input().queuePad(PadButton::South, true);
    frame();
    EXPECT_EQ(events.back(), "left.click");
}

TEST_F(FocusTest, OnlyButtonsOnShowCountAndAPreferredOneTakesTheFocus) {
    // A dialog over everything: its buttons are the only ones, its preferred one first.
    auto& dialog = makeImage(*root, "dialog", {540, 960}, {1080, 1920}).object();
    auto& yes = makeButton(dialog, "yes", {300, 960}, {300, 150});
    auto& no = makeButton(dialog, "no", {780, 960}, {300, 150});
    no.setFocusPreferred(true);
    frame();
    EXPECT_EQ(focused(), "no");
    key(Key::Left);
    key(Key::Left);
    EXPECT_EQ(focused(), "yes");
    key(Key::Down);
    EXPECT_EQ(focused(), "yes") << "the buttons under the dialog do not count";
    // Non-interactable and non-focusable buttons are skipped; gone, the focus moves on.
    yes.setInteractable(false);
    frame();
    EXPECT_EQ(focused(), "no");
    dialog.setActive(false);
    play->setFocusable(false);
    frame();
    EXPECT_EQ(focused(), "left");
    // Suspended (the arrows steer), keys do nothing here and no ring shows.
    ui->focus().setSuspended(true);
    key(Key::Right);
    EXPECT_EQ(focused(), "left");
    EXPECT_FALSE(ui->focus().ringShown());
    EXPECT_EQ(draw().quads.size(), 3u) << "only the three buttons' images";
}

TEST_F(FocusTest, TheRingIsDrawnOnTopAroundTheFocusedButton) {
    const std::size_t plain = draw().quads.size();
    key(Key::Down);
    const DrawList2D list = draw();
    ASSERT_EQ(list.quads.size(), plain + 8) << "a dark rim and a bright band of four bars each";
    const UiRect b = play->object().getComponent<RectTransform>()->placement().windowBounds();
    for (std::size_t i = plain; i < list.quads.size(); ++i)
        for (const glm::vec2& c : list.quads[i].corners) {
            const bool outside = c.x <= b.min.x || c.x >= b.max.x || c.y <= b.min.y || c.y >= b.max.y;
            EXPECT_TRUE(outside) << "the ring never covers the button's face";
        }
}

TEST_F(FocusTest, AScrollListFollowsTheFocusDownItsRows) {
    for (auto* b : {play, left, right}) b->object().setActive(false);
    auto& view = makeBox(*root, "view", {540, 960}, {600, 400});
    view.addComponent<UiImage>();
    auto& list = view.addComponent<ScrollList>();
    auto& content = world.createObject("content", &view).addComponent<RectTransform>();
    content.setAnchors({0, 1}, {1, 1});
    content.setPivot({0.5f, 1});
    content.setSizeDelta({0, 1000});
    for (int i = 0; i < 10; ++i) {
        auto& row = world.createObject("row" + std::to_string(i), &content.object());
        row.addComponent<RectTransform>().pin({0.5f, 1}, {0.5f, 1}, {0, -100.0f * i}, {600, 100});
        row.addComponent<UiImage>();
        row.addComponent<Button>();
    }
    frame();
    EXPECT_EQ(focused(), "row0");
    key(Key::Down);
    for (int i = 1; i <= 6; ++i) key(Key::Down);
    EXPECT_EQ(focused(), "row6") << "rows below the view count and are reached";
    EXPECT_NEAR(list.scrollPosition(), 300, 0.5f) << "row 6 (600..700 down the list) just fits the 400 view";
    for (int i = 0; i < 6; ++i) key(Key::Up);
    EXPECT_EQ(focused(), "row0");
    EXPECT_NEAR(list.scrollPosition(), 0, 0.5f);
}
