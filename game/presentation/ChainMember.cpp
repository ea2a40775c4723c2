/*
 * Slides a car's models from where it last stood loose to its place in the chain. While the
 * follower has nothing to follow, each update records the object's pose; the first update that
 * finds `follow` set runs Join, then Travel in the same call. Nothing here clears m_joined, so a
 * car joins once.
 */
#include "game/presentation/ChainMember.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/presentation/ChainLook.h"
#include "game/vehicles/FollowerController.h"

namespace game {

void ChainMember::onStart() {
    m_follower = object().getComponent<FollowerController>();
    m_look = world().findComponent<ChainLook>();
    if (ring) ring->setActive(false);
    m_stoodAt = object().position();
    m_stoodTurned = object().rotation();
}

void ChainMember::update() {
    const FollowerController* fc = m_follower.get();
    if (!fc) return;
    if (!m_joined) {
        if (!fc->follow) {
            m_stoodAt = object().position();
            m_stoodTurned = object().rotation();
            return;
        }
        Join();
    }
    Travel(world().time().deltaTime());
}

void ChainMember::Join() {
    m_joined = true;
    if (ring) ring->setActive(true);
    if (auto* look = m_look.get()) look->Add(*this);
    m_models.clear();
    // Read before Travel first moves the models: these local poses are where the slide must end.
    for (const auto& model : m_follower->cars)
        if (model) m_models.push_back({model, model->localPosition(), model->localRotation()});
    m_travelLeft = travel_seconds;
}

void ChainMember::Travel(float dt) {
    if (m_travelLeft <= 0) return;
    m_travelLeft = std::max(0.0f, m_travelLeft - dt);
    // From where the car stood (1) to its place (0), fast at first and settling in.
    const float t = travel_seconds > 0 ? m_travelLeft / travel_seconds : 0.0f;
    // Squared so that most of the way is covered early: with 0.11 of 0.22 s left, t is 0.5 and
    // left 0.25, three quarters there.
    const float left = t * t;
    const glm::vec3 at = object().position();
    const glm::quat turned = object().rotation();
    const glm::quat towardsCar = glm::inverse(turned);
    // The pose the models are drawn from: between where it stood and where it is.
    const glm::vec3 from = glm::mix(at, m_stoodAt, left);
    const glm::quat facing = glm::slerp(turned, m_stoodTurned, left);
    for (const ModelPose& m : m_models) {
        auto* model = m.model.get();
        if (!model) continue;
        // The clamp above makes the last step exactly 0, so the stored poses return without
        // rounding drift.
        if (left <= 0) {
            model->setLocalPosition(m.position);
            model->setLocalRotation(m.rotation);
            continue;
        }
        // The object is already at its new place, so the wanted world pose is turned back into its
        // frame.
        model->setLocalPosition(towardsCar * (from + facing * m.position - at));
        model->setLocalRotation(towardsCar * facing * m.rotation);
    }
}

} // namespace game
