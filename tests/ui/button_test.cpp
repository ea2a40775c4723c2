// Button events from pointer input: press, release, click, several pointers, blocking, tints,
// and handlers that tear things down while they run.
#include <stdexcept>

#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/EventList.h"

using namespace engine;
using Events = std::vector<std::string>;

// Pointer calls queue input for the UI system, a frame dispatches it, and the recorded handlers
// append names such as "L.down" to events, which the tests compare as whole sequences. Down and
// click belong to a pointer, while press and release mark the button as a whole going into and out
// of the held state. The recorders are attached in SetUp, so they run before handlers that a test
// adds itself. Positions are given in canvas units and turned into window pixels by px().
class ButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        root = &makeCanvas();
        left = &makeButton(*root, "L", {200, 300}, {200, 200});
        right = &makeButton(*root, "R", {880, 300}, {200, 200});
        record(*left);
        record(*right);
    }
    glm::vec2 onLeft() { return px({200, 300}); }
    glm::vec2 onRight() { return px({880, 300}); }
    // Far from both buttons, which span y 200 to 400, so a pointer here hits neither.
    glm::vec2 nowhere() { return px({540, 1500}); }

    SceneObject* root = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
};

TEST_F(ButtonTest, TapFiresDownPressReleaseThenClick) {
    tap(onLeft());
    EXPECT_EQ(events, (Events{"L.down", "L.press", "L.release", "L.click"}));
}

// The button that took the down keeps the pointer until it goes up. A click also needs the up to
// land on that same button, so an up over R gives R nothing, and a down on empty space gives L
// nothing.
TEST_F(ButtonTest, WhereThePointerGoesUpDecidesTheClick) {
    struct Case { const char* name; glm::vec2 downAt, upAt; Events want; };
    const Case cases[] = {
        {"up outside", onLeft(), nowhere(), {"L.down", "L.press", "L.release"}},
        {"up on another button", onLeft(), onRight(), {"L.down", "L.press", "L.release"}},
        {"down outside, up over", nowhere(), onLeft(), {}},
        {"wander out and back", onLeft(), onLeft() + glm::vec2(90, 0), {"L.down", "L.press", "L.release", "L.click"}},
    };
    for (const Case& c : cases) {
        events.clear();
        down(c.downAt);
        // Every case passes through empty space with a frame of its own. The last case still
        // clicks, so leaving the button in between does not cancel the press. Its up point is 90
        // off centre, inside the half width of 100.
        move(nowhere());
        frame();
        up(c.upAt);
        frame();
        EXPECT_EQ(events, c.want) << c.name;
        EXPECT_FALSE(left->held()) << c.name;
    }
}

TEST_F(ButtonTest, TwoPointersHoldTwoButtonsAtOnce) {
    down(onLeft(), 0);  // the mouse
    down(onRight(), 3); // a finger
    frame();
    EXPECT_TRUE(left->held());
    EXPECT_TRUE(right->held());
    // Presses are tracked per pointer id, so each pointer can be asked for its own button.
    EXPECT_EQ(ui->pressedBy(0), left);
    EXPECT_EQ(ui->pressedBy(3), right);
    frame(10);
    EXPECT_TRUE(left->held() && right->held()); // holding needs no further events

    events.clear();
    up(onLeft(), 0);
    frame();
    EXPECT_EQ(events, (Events{"L.release", "L.click"}));
    EXPECT_TRUE(right->held());

    events.clear();
    // Going up away from R gives the release but no click, and L's earlier release has not
    // disturbed this press.
    up(nowhere(), 3);
    frame();
    EXPECT_EQ(events, (Events{"R.release"}));
    EXPECT_FALSE(right->held());
}

// The second finger adds only a down, since the button is already pressed. When the first finger
// lifts over L it clicks, but the release waits for the last finger.
TEST_F(ButtonTest, TwoFingersOnOneButtonPressAndReleaseItOnce) {
    down(onLeft(), 1);
    down(onLeft() + glm::vec2(20, 0), 2);
    frame();
    EXPECT_EQ(events, (Events{"L.down", "L.press", "L.down"}));
    events.clear();
    up(onLeft(), 1);
    frame();
    EXPECT_TRUE(left->held());
    EXPECT_EQ(events, (Events{"L.click"}));
    events.clear();
    up(onLeft(), 2);
    frame();
    EXPECT_EQ(events, (Events{"L.release", "L.click"}));
}

TEST_F(ButtonTest, NonInteractableButtonBlocksButFiresNothing) {
    auto& lid = makeButton(*root, "lid", {200, 300}, {200, 200}); // on top of L
    record(lid);
    lid.setInteractable(false);
    tap(onLeft());
    EXPECT_TRUE(events.empty());
    // The lid is a later sibling and so lies on top. It still takes the hit while
    // non-interactable, which is why the tap does not fall through to L beneath.
    EXPECT_EQ(ui->hitTest(world, onLeft()), &lid.object());
    EXPECT_EQ(lid.graphic()->stateTint(), lid.tints().disabled);

    lid.setInteractable(true);
    tap(onLeft());
    EXPECT_EQ(events, (Events{"lid.down", "lid.press", "lid.release", "lid.click"}));
}

TEST_F(ButtonTest, HitsOnAChildGraphicGoToTheButton) {
    // The icon lies above its parent and takes the hit, but it has no Button of its own, so the
    // events go up to L.
    makeImage(left->object(), "icon", {100, 100}, {50, 50}); // centred in L
    tap(onLeft());
    EXPECT_EQ(events, (Events{"L.down", "L.press", "L.release", "L.click"}));
}

TEST_F(ButtonTest, TintsFollowTheState) {
    UiImage& g = *left->graphic();
    EXPECT_EQ(g.stateTint(), left->tints().normal);
    down(onLeft());
    frame();
    EXPECT_EQ(g.stateTint(), left->tints().pressed);
    up(nowhere());
    frame();
    EXPECT_EQ(g.stateTint(), left->tints().normal);
    // The state tint is held apart from the colour, so disabling the button changes the tint and
    // the red set here survives.
    g.setColour({1, 0, 0, 1});
    left->setInteractable(false);
    EXPECT_EQ(g.stateTint(), left->tints().disabled);
    EXPECT_EQ(g.colour(), glm::vec4(1, 0, 0, 1)); // the game's own colour is left alone
}

// Whatever takes a held button out of use must end the press at once, and the pointer that held it
// must lose its claim.
TEST_F(ButtonTest, DeactivatedOrDisabledWhileHeldReleasesWithoutClick) {
    struct Case { const char* name; std::function<void()> off, on; };
    const Case cases[] = {
        {"parent deactivated", [&] { root->setActive(false); }, [&] { root->setActive(true); }},
        {"made non-interactable", [&] { left->setInteractable(false); }, [&] { left->setInteractable(true); }},
        {"component disabled", [&] { left->setEnabled(false); }, [&] { left->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        events.clear();
        down(onLeft());
        frame();
        // No frame runs between this call and the check, so the release has to be sent from within
        // the call itself.
        c.off();
        EXPECT_EQ(events, (Events{"L.down", "L.press", "L.release"})) << c.name;
        EXPECT_FALSE(left->held()) << c.name;
        // The button is usable again before the pointer goes up over it. The missing click can
        // therefore only come from the press having been forgotten, not from the button being off.
        c.on();
        up(onLeft());
        frame();
        EXPECT_EQ(events.size(), 3u) << c.name << ": the old pointer must not click later";
        EXPECT_EQ(left->graphic()->stateTint(), left->tints().normal) << c.name;
    }
}

TEST_F(ButtonTest, ASecondDownWithoutUpEndsTheFirstPressWithoutClick) {
    // Both downs use the same default pointer id. The second one first closes the press on L,
    // without a click, and then starts a normal one on R.
    down(onLeft());
    frame();
    down(onRight()); // the up of the first press was lost
    up(onRight());
    frame();
    EXPECT_EQ(events, (Events{"L.down", "L.press", "L.release", "R.down", "R.press", "R.release", "R.click"}));
}

TEST_F(ButtonTest, HandlersMayRemoveTheirButton) {
    // Removes the button in the middle of its own click event. The recorder ran earlier, so
    // "L.click" is already in events, and the handler added below still has to be called.
    left->onClick.add([&] { world.remove(left->object()); });
    left->onClick.add([&] { events.push_back("after"); }); // the rest of the list still runs
    tap(onLeft());
    EXPECT_EQ(events, (Events{"L.down", "L.press", "L.release", "L.click", "after"}));
    EXPECT_EQ(world.find("L"), nullptr);
    tap(onLeft());
    // Still the five entries of the first tap: the removed button no longer receives anything.
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(ButtonTest, RemovingAHeldButtonReleasesItAndForgetsThePointer) {
    // Removal happens while the press is being dispatched, before any up. The button still owes a
    // release, so that each press is paired with one, but it must not click.
    right->onPress.add([&] { world.remove(right->object()); });
    down(onRight(), 4);
    frame();
    EXPECT_EQ(events, (Events{"R.down", "R.press", "R.release"}));
    // The pointer's entry has to be cleared with the button, or the later up would go through a
    // pointer to a destroyed object.
    EXPECT_EQ(ui->pressedBy(4), nullptr);
    up(onRight(), 4);
    frame(); // the removed button's memory is gone by now: nothing may touch it
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ButtonTest, HandlersMayLoadASceneMidDispatch) {
    // The new scene creates one named object, so finding "fresh" proves that the builder ran.
    world.registerScene("next", [](World& w) { w.createObject("fresh"); });
    left->onClick.add([&] { world.loadScene("next"); });
    // Both taps arrive in one frame; the second still goes to the old scene, which stays
    // until the frame ends.
    down(onLeft());
    up(onLeft());
    down(onRight());
    up(onRight());
    frame();
    EXPECT_EQ(world.activeSceneName(), "next");
    EXPECT_NE(world.find("fresh"), nullptr);
    EXPECT_EQ(world.find("L"), nullptr);
    EXPECT_EQ(events.back(), "R.click");
    // L's place is empty in the new scene, so the last event stays the one from the old scene.
    tap(onLeft());
    EXPECT_EQ(events.back(), "R.click");
}

TEST(EventListTest, InvokeRunsOverACopySoHandlersMayChangeTheList) {
    EventList list;
    std::vector<int> calls;
    // The first handler clears the list while it is being run. The copy still calls the second,
    // giving 1 and 2, while the handler that was just added waits for the next invoke, which then
    // runs it alone and appends 3.
    list.add([&] { calls.push_back(1); list.clear(); list.add([&] { calls.push_back(3); }); });
    list.add([&] { calls.push_back(2); });
    list.invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    list.invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    list.add(nullptr); // an empty handler is not stored
    // Only the handler that pushes 3 is left after the clear, so a size of 1 shows that the null
    // one was refused.
    EXPECT_EQ(list.size(), 1u);
}

TEST(EventListTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Log log;
    // The error is expected here, so it is kept out of the test output.
    log.setEchoToStderr(false);
    EventList list;
    int after = 0;
    list.add([] { throw std::runtime_error("boom"); });
    list.add([&] { ++after; });
    list.invoke(log, "Button 'Play'");
    EXPECT_EQ(after, 1);
    // An ASSERT, because the lines below read the last log line and need one to exist. That line
    // must carry both the caller's label and the exception's text.
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.lines().back().find("Button 'Play'"), std::string::npos);
    EXPECT_NE(log.lines().back().find("boom"), std::string::npos);
}
