#pragma once
// A game controller's steering for the player's car: the shoulder buttons and the left stick
// (past a dead zone) turn it through the same TurnLeft and TurnRight as the on-screen buttons.
// The d-pad steers as the arrow keys do (KeyboardSteering). Like the arrow keys, the controller
// steers only while the screens leave the arrows to the car (see steeringKeysActive).
#include "engine/core/Component.h"

namespace game {

class GamepadSteering : public engine::Component {
public:
    // The stick turns the car from this far out, and lets go again inside `kRelease`, so that a
    // stick resting near the edge of the dead zone does not flicker between the two.
    static constexpr float kDeadZone = 0.35f;
    static constexpr float kRelease = 0.25f;

protected:
    void update() override;

private:
    bool m_left = false, m_right = false;
    bool m_stickLeft = false, m_stickRight = false;
};

} // namespace game
