/*
 * Hands a requested day over to the scene being built and sets the world's random numbers from it
 * in two places. beginScene has to run before the build draws a number, and atReady before the
 * round draws its first.
 */
#include "game/daily/DailyRound.h"

#include "engine/core/World.h"
#include "game/replay/PlayMode.h"

namespace game {

DailyRound& DailyRound::of(engine::World& world) { return world.perWorld<DailyRound>(); }

void DailyRound::beginScene(engine::World& world) {
    DailyRound& d = of(world);
    if (PlayMode::of(world).replaying) {
        // A replay keeps the date already set; only the request is dropped, so it cannot reach a
        // later scene.
        d.requested.reset();
        return;
    }
    // With no request this also clears the previous scene's day, so a plain reload gives a normal
    // round.
    d.date = d.requested;
    d.requested.reset();
    if (!d.date) return;
    if (auto* random = dynamic_cast<engine::SeededRandom*>(&world.random())) {
        random->reseed(dailySeed(*d.date));
        // The physics steps fall on the same frames for everyone, however long the title was up.
        world.setStepRemainder(0);
        world.log().info("daily run of " + d.date->text() + ", seed " + std::to_string(dailySeed(*d.date)));
    } else {
        world.log().warning("daily run: this world's random numbers cannot be seeded; a normal round instead");
        // Without a date, atReady does nothing and the round counts as a normal one.
        d.date.reset();
    }
}

void DailyRound::atReady(engine::World& world) {
    const DailyRound& d = of(world);
    if (!d.date) return;
    if (auto* random = dynamic_cast<engine::SeededRandom*>(&world.random()))
        random->restore(dailySeed(*d.date), kDrawsAtReady);
}

CivilDate DailyRound::today(engine::World& world) { return utcDateOf(world.clock().now()); }

} // namespace game
