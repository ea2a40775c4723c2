// The frame's input: a controller's buttons and axes, and the keys its d-pad, south and east
// buttons stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Input.h"

using namespace engine;

TEST(PadInput, ButtonsGoDownAndUpOnceAndTheDpadSouthAndEastAreKeys) {
    Input in;
    in.queuePad(PadButton::South, true);
    in.queuePad(PadButton::DpadLeft, true);
    in.queuePad(PadButton::Start, true);
    // Queued events become this frame's down, held and up state here, so the checks have to follow
    // this call.
    in.beginFrame();
    EXPECT_TRUE(in.padDown(PadButton::South));
    EXPECT_TRUE(in.keyDown(Key::Enter));
    EXPECT_TRUE(in.keyDown(Key::Left));
    EXPECT_TRUE(in.padDown(PadButton::Start));
    EXPECT_FALSE(in.keyDown(Key::Escape)) << "start is not the back key";
    in.queuePad(PadButton::South, true); // seen twice: still held, no second down
    in.beginFrame();
    EXPECT_FALSE(in.padDown(PadButton::South));
    EXPECT_TRUE(in.padHeld(PadButton::South));
    in.queuePad(PadButton::South, false);
    in.queuePad(PadButton::East, true);
    in.beginFrame();
    EXPECT_TRUE(in.padUp(PadButton::South));
    EXPECT_TRUE(in.keyUp(Key::Enter));
    EXPECT_TRUE(in.keyDown(Key::Escape)) << "east is the back key";
}

TEST(PadInput, AxesAreClampedAndKeptAndARemovalLastsOneFrame) {
    Input in;
    struct Case { float given, read; };
    // One Input serves all the cases, so NAN, coming after the case that read 1, shows that a
    // value that is not finite sets the axis to 0 instead of leaving the old reading. INFINITY
    // also gives 0 and is not clamped to 1 as the finite 2 is.
    for (const Case c : {Case{0.5f, 0.5f}, Case{-3, -1}, Case{2, 1}, Case{NAN, 0}, Case{INFINITY, 0}}) {
        in.queueAxis(PadAxis::LeftX, c.given);
        in.beginFrame();
        EXPECT_EQ(in.axis(PadAxis::LeftX), c.read) << c.given;
    }
    in.queueAxis(PadAxis::LeftY, -0.25f);
    in.beginFrame();
    in.beginFrame();
    EXPECT_EQ(in.axis(PadAxis::LeftY), -0.25f) << "an axis stays where it was last put";
    in.queuePadRemoved();
    in.beginFrame();
    EXPECT_TRUE(in.padRemoved());
    // No new event is queued: the passing of a frame alone clears the notice.
    in.beginFrame();
    EXPECT_FALSE(in.padRemoved());
}

TEST(InputActivity, AnyEventOrAStickPushedOutCountsForTheFrameItArrives) {
    struct Case {
        const char* what;
        void (*queue)(engine::Input&);
        bool active;
    };
    // The key case is a release without an earlier press, and it still counts. The two stick cases
    // place the threshold between 0.2 and 0.8 of deflection, in either direction. Losing focus is
    // queued like the others but is not activity.
    const Case cases[] = {
        {"nothing", [](engine::Input&) {}, false},
        {"key", [](engine::Input& in) { in.queueKey(engine::Key::A, false); }, true},
        {"pointer", [](engine::Input& in) { in.queuePointer({}); }, true},
        {"pad button", [](engine::Input& in) { in.queuePad(engine::PadButton::Start, true); }, true},
        {"unplug", [](engine::Input& in) { in.queuePadRemoved(); }, true},
        {"focus lost", [](engine::Input& in) { in.queueFocusLost(); }, false},
        {"stick drift", [](engine::Input& in) { in.queueAxis(engine::PadAxis::LeftX, 0.2f); }, false},
        {"stick pushed", [](engine::Input& in) { in.queueAxis(engine::PadAxis::LeftY, -0.8f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Input for each case, since a pushed stick would otherwise stay out and make the
        // later cases active.
        engine::Input in;
        c.queue(in);
        in.beginFrame();
        EXPECT_EQ(in.anyActivity(), c.active);
        // A frame later only a stick still held out counts.
        in.beginFrame();
        // The case is picked by its label, so renaming "stick pushed" in the table breaks this
        // check. The std::string makes it compare text and not pointers.
        EXPECT_EQ(in.anyActivity(), c.active && std::string(c.what) == "stick pushed");
    }
}
