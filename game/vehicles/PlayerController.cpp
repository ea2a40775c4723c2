/*
 * Drives the car by setting its body's velocity and spin anew in each physics step, and records
 * the resulting path for the cars that follow. Steering inputs only set the turn flags, which the
 * next step reads. SetCarModel fetches the rigid body, and StartMoving gives the car its speed.
 */
#include "game/vehicles/PlayerController.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

void PlayerController::onStart() {
    // The buffer is made once; steps overwrite its samples in place and never allocate.
    const int size = buffer_size > 0 ? buffer_size : 1;
    if (size != buffer_size) world().log().warning("buffer_size must be at least 1; using 1");
    buffer_size = size;
    follow_data.assign(static_cast<std::size_t>(size), Coords1{});
}

void PlayerController::physicsStep() {
    // Stopping also ends the recording: index stays put, so followers keep reading the same slot
    // and stand still.
    if (stopped) return;
    auto* body = rb.get();
    if (body) body->setVelocity(object().forward() * current_forward_force);
    turn_vec = glm::vec3(0.0f);
    if (turn_left) turn_vec = glm::vec3(0, -turn_speed, 0);
    // Checked last, so right wins when both flags are set.
    if (turn_right) turn_vec = glm::vec3(0, turn_speed, 0);
    if (body) body->setAngularVelocity(turn_vec);

    // Counts the steps in about one second of physics time; followers derive their delay from
    // last_fps. The step that closes a window is not counted itself.
    if (timer > 0) {
        timer -= world().time().fixedDeltaTime();
        ++frame_count;
    } else {
        last_fps = frame_count;
        timer = 1;
        frame_count = 0;
    }

    if (follow_data.empty()) return;
    Coords1& sample = follow_data[static_cast<std::size_t>(index)];
    sample.pos = object().position();
    sample.rot = object().rotation();
    ++index;
    // The oldest sample is overwritten next: with 1000 slots, slot 999 is followed by slot 0.
    if (index == static_cast<int>(follow_data.size())) index = 0;
}

void PlayerController::update() {
    if (!world().app().isEditor()) return Component::update();
    const auto& in = world().input();
    if (in.keyDown(engine::Key::Left)) turn_left = true;
    if (in.keyUp(engine::Key::Left)) turn_left = false;
    if (in.keyDown(engine::Key::Right)) turn_right = true;
    if (in.keyUp(engine::Key::Right)) turn_right = false;
}

// The launch lasts only while stopped is set, since a running physicsStep would overwrite both
// velocities.
void PlayerController::Crash() {
    if (auto* body = rb.get()) {
        body->setVelocity(glm::vec3(0, 1, 0) * up_force);
        body->setAngularVelocity(glm::vec3(5, 5, 5));
    }
    object().sendMessage("OnCrash");
}

void PlayerController::SetCarModel() {
    for (auto& m : models)
        if (m) m->setActive(false);
    const int character = GameCore::instance ? GameCore::instance->character : 1;
    // Cars are numbered from 1 and the list from 0, so car 3 shows models[2]. A number outside the
    // list leaves all models hidden and logs a warning.
    const int i = character - 1;
    if (i >= 0 && i < static_cast<int>(models.size()) && models[static_cast<std::size_t>(i)])
        models[static_cast<std::size_t>(i)]->setActive(true);
    else
        world().log().warning("no car model for car " + std::to_string(character));
    rb = object().getComponent<engine::RigidBody>();
}

} // namespace game
