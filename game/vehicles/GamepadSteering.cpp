#include "game/vehicles/GamepadSteering.h"

#include "engine/core/World.h"
#include "game/vehicles/KeyboardSteering.h"
#include "game/vehicles/PlayerController.h"

namespace game {

void GamepadSteering::update() {
    auto* car = object().getComponent<PlayerController>();
    if (!car) return;
    const auto& in = world().input();
    const float x = in.axis(engine::PadAxis::LeftX);
    m_stickLeft = m_stickLeft ? x < -kRelease : x < -kDeadZone;
    m_stickRight = m_stickRight ? x > kRelease : x > kDeadZone;
    const bool active = steeringKeysActive(world());
    const bool left = active && (in.padHeld(engine::PadButton::LeftShoulder) || m_stickLeft);
    const bool right = active && (in.padHeld(engine::PadButton::RightShoulder) || m_stickRight);
    // Only changes reach the car, so the keys and the on-screen buttons keep their own holds.
    if (left != m_left) car->TurnLeft(left);
    if (right != m_right) car->TurnRight(right);
    m_left = left;
    m_right = right;
}

} // namespace game
