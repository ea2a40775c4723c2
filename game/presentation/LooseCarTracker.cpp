/*
 * Remembers one loose car between calls and searches by tag only when it has none.
 */
#include "game/presentation/LooseCarTracker.h"

#include "engine/core/World.h"
#include "game/vehicles/FollowerController.h"

namespace game {

engine::SceneObject* LooseCarTracker::update(engine::World& world, std::optional<glm::vec3>* adoptedAt) {
    if (adoptedAt) adoptedAt->reset();
    if (auto* car = m_car.get()) {
        if (!car->follow) {
            m_lastSeen = car->object().position();
            return &car->object();
        }
        // m_lastSeen still holds the position from an earlier call, because it is not updated once
        // follow is set. The search below then looks for the next loose car in the same call.
        if (adoptedAt) *adoptedAt = m_lastSeen;
        m_car = nullptr;
    }
    for (auto* o : world.findAllWithTag("Follower")) {
        auto* fc = o->getComponent<FollowerController>();
        if (fc && !fc->follow && o->activeInHierarchy()) {
            m_car = fc;
            m_lastSeen = o->position();
            return o;
        }
    }
    return nullptr;
}

} // namespace game
