/*
 * Fetches the world's PlayMode, so all callers share its flags.
 */
#include "game/replay/PlayMode.h"

#include "engine/core/World.h"

namespace game {

PlayMode& PlayMode::of(engine::World& world) { return world.perWorld<PlayMode>(); }

} // namespace game
