/*
 * Feeds hand-made SDL events to an EventTranslator and checks both of its results: the Action
 * returned to the caller and the input the World then holds. Input shows up only once the world
 * has run a frame, so the tests feed events, run a frame and then look. The translator remembers
 * held pointers, swallowed keys, focus and quit between events, so the order of the events matters
 * and later steps of a test often rest on earlier ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/sdl/SdlEvents.h"
#include "engine/core/World.h"
#include "engine/desktop/sdl/EventTranslator.h"

namespace engine {
namespace {

using namespace engine::test;
using Action = EventTranslator::Action;
using Type = PointerEvent::Type;

// Counts the resumes that reach a component in the world, which shows the effect of focus events
// from the game's side.
class ResumeCounter : public Component {
public:
    int resumes = 0;

protected:
    void onResume() override { ++resumes; }
};

// A translator fed hand-made events, on a high-DPI window: 540 x 960 window units over
// 1080 x 1920 pixels.
class Translate : public ::testing::Test {
protected:
    // The pixel size is twice the window size on both axes, so every expected mouse position below
    // is the fed one doubled. The component belongs to the world; counter only points to it.
    void SetUp() override {
        world.log().setEchoToStderr(false);
        events.setSizes({540, 960}, {1080, 1920});
        counter = &world.createObject("counter").addComponent<ResumeCounter>();
    }
    // Returns the action so that a test can check it; tests that care only about the input drop
    // it.
    Action feed(const SDL_Event& e) { return events.translate(e, world); }
    // Runs the next frame and returns its pointer events.
    std::vector<PointerEvent> frame() {
        // The events are returned as a copy, so a list a test holds is not changed by the next
        // frame.
        world.runFrame(1.0f / 60.0f);
        return world.input().pointerEvents();
    }

    World world;
    EventTranslator events;
    ResumeCounter* counter = nullptr;
};

TEST_F(Translate, GameKeysGoDownAndUpInTheNextFrames) {
    // Escape and Enter each appear with two key codes. This works because the loop releases every
    // key before it presses the next, so the second code meets a key that is up.
    const std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},
        {SDLK_a, Key::A},           {SDLK_d, Key::D},            {SDLK_o, Key::O},
        {SDLK_SPACE, Key::Space},   {SDLK_RETURN, Key::Enter},   {SDLK_KP_ENTER, Key::Enter},
    };
    for (const auto& [code, key] : keys) {
        SCOPED_TRACE(SDL_GetKeyName(code));
        EXPECT_EQ(feed(keyEvent(code, true)), Action::None);
        EXPECT_FALSE(world.input().keyDown(key)) << "not before the next frame";
        frame();
        EXPECT_TRUE(world.input().keyDown(key));
        EXPECT_TRUE(world.input().keyHeld(key));
        feed(keyEvent(code, false));
        frame();
        EXPECT_TRUE(world.input().keyUp(key));
        EXPECT_FALSE(world.input().keyHeld(key));
    }
}

TEST_F(Translate, RepeatsAndOtherKeysAreIgnored) {
    feed(keyEvent(SDLK_SPACE, true));
    frame();
    // The last argument marks the event as a repeat, which SDL sends while a key is held down.
    for (int i = 0; i < 3; ++i) feed(keyEvent(SDLK_SPACE, true, KMOD_NONE, true));
    feed(keyEvent(SDLK_b, true));
    feed(keyEvent(SDLK_LSHIFT, true));
    frame();
    EXPECT_FALSE(world.input().keyDown(Key::Space)) << "a repeat is not a new press";
    EXPECT_TRUE(world.input().keyHeld(Key::Space));
    // Goes through the whole Key range, so B and Shift are shown to reach no key at all, not just
    // not Space.
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k)
        EXPECT_FALSE(world.input().keyDown(static_cast<Key>(k))) << k;
}

TEST_F(Translate, AltEnterTogglesFullscreenAndNeverReachesTheGame) {
    // Covers both Enter keys with both Alt keys. The release is fed without Alt, so the translator
    // can't recognise it by its modifiers: it has to remember that the press was kept from the
    // game.
    for (SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
        for (Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
            EXPECT_EQ(feed(keyEvent(enter, true, alt)), Action::ToggleFullscreen);
            EXPECT_EQ(feed(keyEvent(enter, true, alt, true)), Action::None) << "a held key toggles once";
            frame();
            EXPECT_FALSE(world.input().keyDown(Key::Enter));
            // Alt may already be up when Enter is released; the game sees no release either.
            EXPECT_EQ(feed(keyEvent(enter, false)), Action::None);
            frame();
            EXPECT_FALSE(world.input().keyUp(Key::Enter));
            EXPECT_FALSE(world.input().keyHeld(Key::Enter));
        }
    }
    // A plain Enter afterwards is the game's again, release included.
    feed(keyEvent(SDLK_RETURN, true));
    // The four rounds above must leave no memory of a swallowed press behind, or this press or its
    // release would be lost.
    frame();
    EXPECT_TRUE(world.input().keyDown(Key::Enter));
    feed(keyEvent(SDLK_RETURN, false));
    frame();
    EXPECT_TRUE(world.input().keyUp(Key::Enter));
}

// Only the press toggles. If the repeat or the release did too, a single keystroke could switch
// the window back again.
TEST_F(Translate, F11TogglesFullscreenOncePerPress) {
    EXPECT_EQ(feed(keyEvent(SDLK_F11, true)), Action::ToggleFullscreen);
    EXPECT_EQ(feed(keyEvent(SDLK_F11, true, KMOD_NONE, true)), Action::None);
    EXPECT_EQ(feed(keyEvent(SDLK_F11, false)), Action::None);
}

TEST_F(Translate, MouseIsPointerZeroInDrawablePixels) {
    // Five events go in and three come out, since motion counts only between press and release. A
    // position of (110, 220) window units arrives as (220, 440) pixels.
    feed(mouseMotion(10, 10)); // hovering: no pointer yet
    feed(mouseButton(true, 100, 200));
    feed(mouseMotion(110, 220));
    feed(mouseButton(false, 120, 240));
    feed(mouseMotion(130, 250));
    const auto got = frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, Type::Down);
    EXPECT_EQ(got[0].position, glm::vec2(200, 400));
    EXPECT_EQ(got[1].type, Type::Move);
    EXPECT_EQ(got[1].position, glm::vec2(220, 440));
    EXPECT_EQ(got[2].type, Type::Up);
    EXPECT_EQ(got[2].position, glm::vec2(240, 480));
    for (const auto& e : got) EXPECT_EQ(e.pointer, 0);
}

TEST_F(Translate, OnlyTheLeftButtonPresses) {
    feed(mouseButton(true, 5, 5, 0, SDL_BUTTON_RIGHT));
    feed(mouseButton(false, 5, 5, 0, SDL_BUTTON_RIGHT));
    // An Up without a Down would give the game the end of a press it never saw begin.
    feed(mouseButton(false, 5, 5)); // a release without its press (pressed outside the window)
    EXPECT_TRUE(frame().empty());
}

TEST_F(Translate, EventsSdlMadeUpAreIgnored) {
    // A tap: SDL sends the finger and a mouse click made from it; only the finger counts.
    feed(fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
    // SDL marks a mouse event it made from a touch with the device id SDL_TOUCH_MOUSEID. If these
    // got through, one tap would reach the game twice, as a finger and as the mouse.
    feed(mouseButton(true, 270, 240, SDL_TOUCH_MOUSEID));
    feed(mouseMotion(271, 241, SDL_TOUCH_MOUSEID));
    feed(mouseWheel(1, 1, 271, 241, false, SDL_TOUCH_MOUSEID));
    feed(mouseButton(false, 270, 240, SDL_TOUCH_MOUSEID));
    feed(fingerEvent(SDL_FINGERUP, 1, 0.5f, 0.25f));
    // And the other way round: touches SDL made from the mouse.
    feed(fingerEvent(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    const auto got = frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, Type::Down);
    // Fingers are numbered from 1, as 0 belongs to the mouse.
    EXPECT_EQ(got[0].pointer, 1);
    // Finger positions are fractions of the window and are scaled by the pixel size: 0.5 * 1080 =
    // 540 and 0.25 * 1920 = 480. The window units play no part.
    EXPECT_EQ(got[0].position, glm::vec2(540, 480));
    EXPECT_EQ(got[1].type, Type::Up);
    // The touch made from the mouse was never released, so it would still be held here if it had
    // been taken in.
    EXPECT_FALSE(events.pointerHeld());
}

TEST_F(Translate, FingersGetSmallReusedPointerNumbers) {
    // Finger 901 gets number 1 and finger 55 gets 2. Lifting 901 frees 1, which finger 3 then
    // takes. The last finger has id 901 again but comes from device 8, so it is a new one and gets
    // 3, as 1 and 2 are in use. The second press of 55 and both events of 77 are dropped: nine
    // events in, six out.
    feed(fingerEvent(SDL_FINGERDOWN, 901, 0.1f, 0.1f));
    feed(fingerEvent(SDL_FINGERDOWN, 55, 0.9f, 0.9f));
    feed(fingerEvent(SDL_FINGERDOWN, 55, 0.9f, 0.9f)); // seen twice
    feed(fingerEvent(SDL_FINGERMOTION, 901, 0.2f, 0.5f));
    feed(fingerEvent(SDL_FINGERUP, 901, 0.2f, 0.5f));
    feed(fingerEvent(SDL_FINGERDOWN, 3, 0.0f, 1.0f));  // takes the number just freed
    feed(fingerEvent(SDL_FINGERMOTION, 77, 0.5f, 0.5f)); // never pressed
    feed(fingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f));
    feed(fingerEvent(SDL_FINGERDOWN, 901, 0.3f, 0.3f, 8)); // same finger id, another device
    const auto got = frame();
    struct Want { Type type; int pointer; glm::vec2 position; };
    const Want want[] = {
        {Type::Down, 1, {108, 192}}, {Type::Down, 2, {972, 1728}}, {Type::Move, 1, {216, 960}},
        {Type::Up, 1, {216, 960}},   {Type::Down, 1, {0, 1920}},   {Type::Down, 3, {324, 576}},
    };
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].pointer, want[i].pointer);
        // Compared with a tolerance because fractions such as 0.1f are not exact, and neither are
        // their products with the pixel size.
        EXPECT_NEAR(got[i].position.x, want[i].position.x, 1e-3);
        EXPECT_NEAR(got[i].position.y, want[i].position.y, 1e-3);
    }
}

TEST_F(Translate, WheelStepsAwayFromTheUserArePositive) {
    feed(mouseWheel(1, 1.0f, 50, 60));
    feed(mouseWheel(1, 1.0f, 50, 60, true)); // "natural" scrolling reports the other sign
    // The whole-step count is 0 here, so the value has to come from the precise amount; otherwise
    // slow touchpad scrolling would be lost.
    feed(mouseWheel(0, -0.25f, 50, 60));     // a touchpad's fraction
    feed(mouseWheel(0, 0.0f, 50, 60));       // sideways only
    const auto got = frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FLOAT_EQ(got[0].wheel, 1.0f);
    EXPECT_FLOAT_EQ(got[1].wheel, -1.0f);
    EXPECT_FLOAT_EQ(got[2].wheel, -0.25f);
    for (const auto& e : got) {
        EXPECT_EQ(e.type, Type::Wheel);
        // The wheel carries the cursor's position in pixels, (50, 60) doubled, although no button
        // is held.
        EXPECT_EQ(e.position, glm::vec2(100, 120));
    }
}

TEST_F(Translate, FocusBackAfterALossIsOneResume) {
    // All cases go through the same translator in this order, and only the counter is reset. The
    // last case needs the loss left open by the one before it, so the rows can't be reordered
    // freely.
    const struct {
        std::vector<SDL_Event> events;
        int resumes;
    } cases[] = {
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, 0}, // the first focus at start
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, 1},
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          plainEvent(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, 1},
        {{plainEvent(SDL_APP_WILLENTERBACKGROUND), plainEvent(SDL_APP_DIDENTERBACKGROUND),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), plainEvent(SDL_APP_DIDENTERFOREGROUND)}, 1},
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, 0},
        {{windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, 1}, // the loss of the case before
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        counter->resumes = 0;
        for (const SDL_Event& e : c.events) feed(e);
        // Two frames are run so that a second resume, if one were waiting for the next frame,
        // would be counted too.
        frame();
        frame();
        EXPECT_EQ(counter->resumes, c.resumes);
    }
}

// The game hears of a loss once, whether the window lost the focus, the app went to the
// background, or both at once; not at all when reporting is off (automation).
TEST_F(Translate, AFocusLossIsToldOnceAndOnlyWhenReported) {
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        bool report, told;
    } cases[] = {
        {"window", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, true, true},
        {"background and window",
         {plainEvent(SDL_APP_WILLENTERBACKGROUND), plainEvent(SDL_APP_DIDENTERBACKGROUND),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         true, true},
        {"gained", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, true, false},
        {"not reported", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new translator for each case starts without a loss on record and with its own
        // reporting setting. The world is shared, so the flag must be gone again before the next
        // case starts.
        EventTranslator translator;
        translator.setReportFocusLoss(c.report);
        for (const SDL_Event& e : c.events) translator.translate(e, world);
        world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(world.input().focusLost(), c.told);
        // The flag lasts for a single frame; a game that reads it in every frame reacts to a loss
        // once.
        world.runFrame(1.0f / 60.0f);
        EXPECT_FALSE(world.input().focusLost()) << "for one frame";
        translator.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), world);
    }
}

TEST_F(Translate, LosingFocusReleasesHeldPointers) {
    feed(mouseButton(true, 10, 20));
    feed(fingerEvent(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    // Uses up the two Down events, so the list after the loss holds releases only.
    frame();
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    const auto got = frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, Type::Up);
    EXPECT_EQ(got[0].pointer, 0);
    // A focus event carries no position, so the release uses the pointer's last known one, (10,
    // 20) doubled.
    EXPECT_EQ(got[0].position, glm::vec2(20, 40));
    EXPECT_EQ(got[1].type, Type::Up);
    EXPECT_EQ(got[1].pointer, 1);
    EXPECT_FALSE(events.pointerHeld());
    // Their late releases change nothing.
    feed(mouseButton(false, 10, 20));
    feed(fingerEvent(SDL_FINGERUP, 4, 0.5f, 0.5f));
    EXPECT_TRUE(frame().empty());
}

TEST_F(Translate, WindowEventsBecomeActions) {
    // SDL can send both events for one change of size, so SizeChanged may be returned twice in a
    // row.
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), Action::SizeChanged);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_RESIZED)), Action::SizeChanged);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_EXPOSED)), Action::None);
    EXPECT_FALSE(events.quitRequested());
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_CLOSE)), Action::Quit);
    EXPECT_TRUE(events.quitRequested());
    // The first translator already has its quit on record from the close event, so only a fresh
    // one can show that SDL_QUIT sets it as well.
    EventTranslator other;
    EXPECT_EQ(other.translate(plainEvent(SDL_QUIT), world), Action::Quit);
    EXPECT_TRUE(other.quitRequested());
}

TEST_F(Translate, ASystemLanguageChangeIsNotedAndTheGameGoesOn) {
    // A finger is held down first, so that a release caused by the language change would show up
    // in the next frame.
    feed(fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(feed(plainEvent(SDL_LOCALECHANGED)), Action::None);
    EXPECT_FALSE(events.quitRequested());
    // Nothing is let go, paused or resumed: the held finger is still held, no resume arrives.
    EXPECT_TRUE(events.pointerHeld());
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(counter->resumes, 0);
    EXPECT_FALSE(world.input().focusLost());
    const auto& lines = world.log().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("System language now"), std::string::npos) << lines.back();
}

TEST_F(Translate, EmptyWindowSizesDoNotScaleToNothing) {
    // Dividing by a width of 0 would give no usable scale. The position comes through unscaled as
    // (30, 40), not (60, 80), so the factor from SetUp is not kept either.
    events.setSizes({0, 0}, {0, 0}); // minimised
    feed(mouseButton(true, 30, 40));
    const auto got = frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].position, glm::vec2(30, 40));
}

} // namespace
} // namespace engine
