/*
 * Translates key presses and releases into TurnLeft and TurnRight calls on the car beside it.
 * Calls are made on key changes only, so a turn held by another input is not cleared every frame.
 */
#include "game/vehicles/KeyboardSteering.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/vehicles/PlayerController.h"

namespace game {

bool steeringKeysActive(engine::World& world) {
    const auto* ui = world.system<engine::UiSystem>();
    return !ui || ui->focus().suspended();
}

void KeyboardSteering::update() {
    auto* car = object().getComponent<PlayerController>();
    if (!car) return;
    const auto& in = world().input();
    // On the screens the arrows move the focus between buttons.
    const bool arrows = !world().app().isEditor() && steeringKeysActive(world());
    auto key = [&](engine::Key k, bool down) { return down ? in.keyDown(k) : in.keyUp(k); };
    if (key(engine::Key::A, true) || (arrows && key(engine::Key::Left, true))) car->TurnLeft(true);
    // A release asks what is still held: letting go of Left while A is down keeps the car turning
    // left. When the arrows are not the car's, their state is left out of the answer.
    if (key(engine::Key::A, false) || (arrows && key(engine::Key::Left, false)))
        car->TurnLeft(in.keyHeld(engine::Key::A) || (arrows && in.keyHeld(engine::Key::Left)));
    if (key(engine::Key::D, true) || (arrows && key(engine::Key::Right, true))) car->TurnRight(true);
    if (key(engine::Key::D, false) || (arrows && key(engine::Key::Right, false)))
        car->TurnRight(in.keyHeld(engine::Key::D) || (arrows && in.keyHeld(engine::Key::Right)));
}

} // namespace game
