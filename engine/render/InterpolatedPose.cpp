#include "engine/render/InterpolatedPose.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

glm::quat InterpolatedPose::blend(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, t);
}

void InterpolatedPose::Snap() {
    m_position = object().position();
    m_rotation = object().rotation();
    m_recorded = true;
}

void InterpolatedPose::physicsStep() {
    // The pose at the start of this step is where the last one left the object.
    Snap();
}

glm::vec3 InterpolatedPose::drawnPosition(float fraction) const {
    const glm::vec3 live = object().position();
    if (auto* l = leader.get()) return live + (l->drawnPosition(fraction) - l->object().position()) * leader_axes;
    if (!m_recorded) return live;
    return blend(m_position, live, std::clamp(fraction, 0.0f, 1.0f));
}

glm::mat4 InterpolatedPose::drawnMatrix(float fraction) const {
    const glm::mat4 live = object().worldMatrix();
    return correction(fraction) * live;
}

glm::mat4 InterpolatedPose::correction(float fraction) const {
    const glm::vec3 livePos = object().position();
    const glm::vec3 drawn = drawnPosition(fraction);
    glm::quat turn(1, 0, 0, 0);
    if (!leader && m_recorded) {
        const glm::quat live = object().rotation();
        turn = blend(m_rotation, live, std::clamp(fraction, 0.0f, 1.0f)) * glm::inverse(live);
    }
    // Move the object to the origin, turn it back by the part of the step still to come, and
    // put it at the drawn position.
    return glm::translate(glm::mat4(1.0f), drawn) * glm::mat4_cast(turn) * glm::translate(glm::mat4(1.0f), -livePos);
}

glm::mat4 InterpolatedPose::correctionFor(const SceneObject& o, float fraction) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* ip = p->getComponent<InterpolatedPose>(); ip && ip->isActiveAndEnabled()) return ip->correction(fraction);
    return glm::mat4(1.0f);
}

} // namespace engine
