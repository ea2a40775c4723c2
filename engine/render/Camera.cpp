/*
 * Turns the camera object's pose and lens settings into view and projection matrices. The static
 * functions do the arithmetic from plain values, and the members feed them the object's current
 * state. Lens values pass through sanitise first, so the projection is built from usable numbers.
 */
#include "engine/render/Camera.h"

#include "engine/render/InterpolatedPose.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

CameraPose Camera::pose() const { return {object().position(), object().rotation()}; }

CameraPose Camera::drawnPose(float fraction) const {
    CameraPose p = pose();
    // Only the position is replaced; the rotation stays the object's current one.
    if (auto* ip = object().getComponent<InterpolatedPose>(); ip && ip->isActiveAndEnabled())
        p.position = ip->drawnPosition(fraction);
    return p;
}

glm::mat4 Camera::viewMatrix() const { return viewMatrixFor(pose()); }

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const Projection p = sanitise(fieldOfView, nearPlane, farPlane);
    // Logged once per camera, since this can run every frame; later corrections are silent.
    if (p.corrected && !m_warned) {
        m_warned = true;
        world().log().warning("Camera '" + object().name() + "': field of view " + std::to_string(fieldOfView) +
                              ", near " + std::to_string(nearPlane) + ", far " + std::to_string(farPlane) +
                              " out of range; using " + std::to_string(p.fieldOfView) + ", " +
                              std::to_string(p.nearPlane) + ", " + std::to_string(p.farPlane));
    }
    return projectionFor(p, aspect);
}

glm::mat4 Camera::viewMatrixFor(const CameraPose& pose) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(glm::normalize(pose.rotation));
    // The camera looks along its own +z, while glm::perspective by default expects -z ahead. The
    // flip comes after the inverse, so a point 5 units in front ends up at z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

Projection Camera::sanitise(float fov, float nearPlane, float farPlane) {
    Projection p;
    p.fieldOfView = fov;
    p.nearPlane = nearPlane;
    p.farPlane = farPlane;
    if (!std::isfinite(fov) || fov < 1 || fov > 179) p.fieldOfView = 60, p.corrected = true;
    if (!std::isfinite(nearPlane) || nearPlane <= 0) p.nearPlane = 0.1f, p.corrected = true;
    // Checked against the corrected near plane, so the order matters: near 0 and far 0.05 become
    // 0.1 and 100.
    if (!std::isfinite(farPlane) || farPlane <= p.nearPlane) p.farPlane = p.nearPlane * 1000, p.corrected = true;
    return p;
}

glm::mat4 Camera::projectionFor(const Projection& p, float aspect) {
    // The projection divides by the aspect, so zero or a non-finite value falls back to a square
    // view.
    if (!std::isfinite(aspect) || aspect <= 0) aspect = 1;
    return glm::perspective(glm::radians(p.fieldOfView), aspect, p.nearPlane, p.farPlane);
}

} // namespace engine
