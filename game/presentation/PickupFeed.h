#pragma once
// The money pickups of this frame, for the round's feedback to show: where each was taken and
// how much it paid. The pickups write it and the pop reads and empties it; the rules never read
// it. Kept with the world.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/World.h"

namespace game {

struct PickupFeed {
    struct Pickup {
        glm::vec3 at{0.0f};
        int amount = 0;
    };
    std::vector<Pickup> pending;

    static PickupFeed& of(engine::World& world) { return world.perWorld<PickupFeed>(); }
    void add(glm::vec3 at, int amount) { pending.push_back({at, amount}); }
};

} // namespace game
