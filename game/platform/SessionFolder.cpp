/*
 * Picks the folder for a world's session files from one per-world holder: the data folder, unless
 * keepApart has put a temporary folder there.
 */
#include "game/platform/SessionFolder.h"

#include <memory>

#include "engine/core/TemporaryFolder.h"
#include "engine/core/World.h"

namespace game {

namespace {
struct Held {
    std::unique_ptr<engine::TemporaryFolder> apart; // null: the data folder
};
} // namespace

std::filesystem::path SessionFolder::of(engine::World& world) {
    const Held& held = world.perWorld<Held>();
    return held.apart ? held.apart->path() : world.app().dataFolder();
}

void SessionFolder::keepApart(engine::World& world) {
    Held& held = world.perWorld<Held>();
    // A repeated call keeps the first folder, so paths already handed out by of() still point to
    // it.
    if (!held.apart) held.apart = std::make_unique<engine::TemporaryFolder>("quorvane-session");
    world.log().info("Data folder: not this game's; its last round and share picture go to " +
                     held.apart->path().string() + " and are gone when it ends");
}

} // namespace game
