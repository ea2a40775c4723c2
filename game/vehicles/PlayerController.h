#pragma once
// The player's car: drives along its heading at a constant speed, turns while a steering input
// is held, records its path in a ring buffer for the chain, and crashes at the end of a round.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/Coords1.h"

namespace game {

class PlayerController : public engine::Component {
public:
    int buffer_size = 1000;         // designer: samples in the ring buffer
    float forward_force = 5;        // designer: driving speed, units per second
    float current_forward_force = 0;
    float up_force = 10;            // designer: upward speed at the crash
    float turn_speed = 3;           // designer: turn rate, radians per second
    engine::Ref<engine::RigidBody> rb;
    bool turn_left = false;
    bool turn_right = false;
    float timer = 1;                // time left in the current counting window
    int frame_count = 0;
    int last_fps = 0;               // physics steps counted in the last whole window
    std::vector<Coords1> follow_data;
    int index = 0;                  // the slot the next step writes
    glm::vec3 turn_vec{0.0f};
    bool stopped = false;
    std::vector<engine::ObjectRef> models;  // designer: car models, car 1 first

    void StartMoving() { current_forward_force = forward_force; }
    void TurnLeft(bool pressed) { turn_left = pressed; }
    void TurnRight(bool pressed) { turn_right = pressed; }
    void Crash();
    void SetCarModel();

protected:
    void onStart() override;
    void physicsStep() override;
    void update() override;
};

} // namespace game
