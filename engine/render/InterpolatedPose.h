#pragma once
// Smooth drawing of what moves in the physics step. Physics steps at a fixed rate, frames come
// at any rate, so a body drawn at its stepped pose advances 0, 1 or 2 steps a frame and judders.
// An object with an InterpolatedPose is drawn (with everything under it) at a pose blended
// between its last two stepped poses by the time's step fraction: a little behind the latest
// step, never ahead of it. The game's rules still see only the stepped poses: nothing here
// changes the object's transform.
//
// Add it before any component that moves its object inside the physics step (it records the
// pose at the start of every step). An object that follows another in the per-frame update (a
// camera behind the car) takes its leader's blend instead, along the given world axes.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class SceneObject;

class InterpolatedPose : public Component {
public:
    // Follow this one's blend instead of recording steps (only along `leader_axes`).
    Ref<InterpolatedPose> leader;
    glm::vec3 leader_axes{1, 1, 1};

    // The world matrix to draw the object at, for a step fraction 0..1.
    glm::mat4 drawnMatrix(float fraction) const;
    // drawnMatrix * inverse(worldMatrix): applied to the object and everything under it.
    glm::mat4 correction(float fraction) const;
    // The drawn position alone.
    glm::vec3 drawnPosition(float fraction) const;

    // The correction for an object: from the nearest InterpolatedPose on it or its ancestors,
    // or the identity.
    static glm::mat4 correctionFor(const SceneObject& o, float fraction);

    // Blend of two poses (position mixed, rotation along the shorter arc).
    static glm::vec3 blend(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
    static glm::quat blend(const glm::quat& a, const glm::quat& b, float t);

protected:
    void onStart() override { Snap(); }
    void onActivate() override { Snap(); }
    void physicsStep() override;

private:
    void Snap();
    bool m_recorded = false;
    glm::vec3 m_position{0.0f};   // at the start of the last step
    glm::quat m_rotation{1, 0, 0, 0};
};

} // namespace engine
