// Game controllers from hand-made SDL events: buttons and the stick reach the input, several
// controllers count as one, and pulling one out lets go of what it held and tells the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/desktop/sdl/EventTranslator.h"

namespace engine {
namespace {

// Type and state both say whether the button is down, and SDL keeps them in agreement, so both are
// set from the same flag.
SDL_Event padButton(SDL_JoystickID pad, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// SDL reports a stick axis from -32768 to 32767, with left negative on the X axis.
SDL_Event padAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// For a removal, which holds the controller's instance id, the same number its button and axis
// events carry.
SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

// Events go through the translator into the world's input, and tests read the result after frame()
// has run. The translator is given the world's log, so world is declared before it.
class Pads : public ::testing::Test {
protected:
    void SetUp() override { world.log().setEchoToStderr(false); }
    // Controller events change the input only; none of them may ask for an action from the window.
    void feed(const SDL_Event& e) { EXPECT_EQ(events.translate(e, world), EventTranslator::Action::None); }
    void frame() { world.runFrame(1.0f / 80.0f); }
    const Input& in() { return world.input(); }
    World world;
    EventTranslator events{&world.log()};
};

TEST_F(Pads, ButtonsAndTheStickReachTheInput) {
    feed(padButton(3, SDL_CONTROLLER_BUTTON_A, true));
    feed(padButton(3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    // The far left end must give exactly -1. Further down, 16384 is half of the range and must
    // read as about 0.5.
    feed(padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    frame();
    EXPECT_TRUE(in().padDown(PadButton::South));
    EXPECT_TRUE(in().keyDown(Key::Enter)) << "south is Enter";
    EXPECT_TRUE(in().padHeld(PadButton::LeftShoulder));
    EXPECT_EQ(in().axis(PadAxis::LeftX), -1.0f);
    feed(padButton(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    feed(padButton(3, SDL_CONTROLLER_BUTTON_B, true));
    feed(padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 16384));
    frame();
    EXPECT_TRUE(in().keyDown(Key::Right)) << "the d-pad is the arrows";
    EXPECT_TRUE(in().keyDown(Key::Escape)) << "east is the back key";
    EXPECT_NEAR(in().axis(PadAxis::LeftX), 0.5f, 1e-3f);
}

// Both controllers hold the same shoulder button. Letting go on the first changes nothing while
// the second still holds it, so neither a release nor an unplug is reported.
TEST_F(Pads, TwoControllersCountAsOneAndAnUnplugLetsGoAndPauses) {
    feed(padButton(1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    feed(padButton(2, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    feed(padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 30000));
    frame();
    EXPECT_TRUE(in().padHeld(PadButton::RightShoulder));
    feed(padButton(1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false));
    frame();
    EXPECT_TRUE(in().padHeld(PadButton::RightShoulder)) << "the other controller still holds it";
    EXPECT_FALSE(in().padUp(PadButton::RightShoulder));
    EXPECT_FALSE(in().padRemoved());

    // No button-up or axis event comes for controller 2: the removal alone has to release its
    // button and bring the stick from 30000 back to 0.
    feed(padRemoved(2));
    frame();
    EXPECT_TRUE(in().padUp(PadButton::RightShoulder));
    EXPECT_EQ(in().axis(PadAxis::LeftX), 0.0f);
    EXPECT_TRUE(in().padRemoved());
    // The removal is reported for one frame only.
    frame();
    EXPECT_FALSE(in().padRemoved());
    // A controller that was never seen going away changes nothing.
    feed(padRemoved(9));
    frame();
    EXPECT_FALSE(in().padRemoved());
}

} // namespace
} // namespace engine
