#pragma once
// How the player's car is seen to go over an edge. On a car model (a child of the player's car):
// once the car's centre is over no floor (past the arena's border, or over a hole), the model
// pitches nose-down about the edge it crossed and drops, until the falling sensor ends the
// round. Over a hole it then keeps that drop and pitch while the crash throws the body up; off
// the arena's border it falls on, away from the body, until it is out of sight far below the
// rim, and is hidden there. Only the model
// moves: the car's body, which the rules see, is left as the physics step made it. It is all
// worked out in the physics step from the stepped body, so a replay shows the same fall.
//
// Add it after the model's InterpolatedPose, which records the pose this leaves at each step's
// start. A car that finds floor under its centre again (it cut a hole's corner) tips back.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class PlayerController;

class TipOver : public engine::Component {
public:
    engine::ObjectRef shadow;         // designer: the car's blob shadow, hidden while it falls
    float max_pitch = 70.0f;          // designer: degrees nose-down at the end of the tip
    float tip_seconds = 0.35f;        // designer: time to reach max_pitch
    float gravity = 9.81f;            // designer: the drawn drop's acceleration
    float hole_depth = 1.4f;          // designer: a hole's floor under the surface
    float half_length = 0.75f;        // designer: from the car's centre to its nose
    float fall_depth = 24.0f;         // designer: off the border, how far below the rim it is hidden
    float fall_drift = 2.0f;          // designer: its speed on over the ground while it falls
    float fall_turn = 40.0f;          // designer: degrees a second it goes on pitching

    // Whether the model, off the border, is falling away after the crash; whether it is gone.
    bool fallingAway() const { return m_fallingAway; }

    // Whether the model is being tipped, and for how long (seconds of physics steps).
    bool tipping() const { return m_tipping; }
    float tipTime() const { return m_time; }

protected:
    void onStart() override;
    void physicsStep() override;

private:
    enum class Ground { Floor, Hole, None };
    struct Square { glm::vec2 min, max; bool floor; };

    Ground groundAt(const glm::vec3& p);
    void predictBody(const engine::SceneObject& car, float dt);
    void place(const glm::vec3& pos, const glm::quat& rot);
    void rest();
    void fallAway(float dt);

    PlayerController* m_car = nullptr;
    std::vector<Square> m_squares;    // the arena's tiles, read once the car drives
    bool m_squaresRead = false;
    bool m_tipping = false;
    bool m_frozen = false;            // the crash came: the drop and pitch stay as they were
    bool m_overHole = false;
    bool m_fallingAway = false;
    glm::vec3 m_fallPosition{0.0f};   // falling away: the model's world pose and speeds
    glm::quat m_fallRotation{1, 0, 0, 0};
    glm::vec3 m_fallVelocity{0.0f};
    float m_time = 0;
    glm::vec3 m_edge{0.0f};           // where the centre left the floor
    glm::vec3 m_axis{1, 0, 0};        // along the edge: the car's right at that moment
    glm::vec3 m_lastFloor{0.0f};      // the centre at the last step over floor
    glm::vec3 m_bodyPosition{0.0f};   // the car at the end of the current step
    glm::quat m_bodyRotation{1, 0, 0, 0};
    glm::vec3 m_offset{0.0f};         // frozen: world offset of the model from where it rides
    glm::quat m_turn{1, 0, 0, 0};     // frozen: the model's turn in the body's frame
    glm::vec3 m_ridingPosition{0.0f}; // the model's pose under the car while it drives
    glm::quat m_ridingRotation{1, 0, 0, 0};
};

} // namespace game
