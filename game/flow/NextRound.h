#pragma once
// What the next load of the game scene is to do first, asked for by the scene before it: the
// game-over screen's "play again" goes straight to the ready state instead of the title. Kept
// with the world, since the scene that asks is gone when the next one starts.
#include "engine/core/World.h"

namespace game {

struct NextRound {
    bool ready = false; // show the round's hint at once, skipping the title

    static NextRound& of(engine::World& world) { return world.perWorld<NextRound>(); }
    // Whether the load was asked to go straight to the round; the request is used up.
    static bool take(engine::World& world) {
        NextRound& next = of(world);
        const bool ready = next.ready;
        next.ready = false;
        return ready;
    }
};

} // namespace game
