#pragma once
// Knows the loose car (the car tagged "Follower" that is not adopted yet), and notices when the
// one it knew was adopted. It searches the scene again only when the car it knew is gone.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"

namespace engine {
class SceneObject;
class World;
}

namespace game {

class FollowerController;

class LooseCarTracker {
public:
    // The loose car now, or null. When the car known last was adopted since the last call,
    // `adoptedAt` (if given) gets where it stood when it was last seen loose (where the player
    // touched it; by now it has moved to its place in the chain).
    engine::SceneObject* update(engine::World& world, std::optional<glm::vec3>* adoptedAt = nullptr);

private:
    engine::Ref<FollowerController> m_car;
    glm::vec3 m_lastSeen{0.0f};
};

} // namespace game
