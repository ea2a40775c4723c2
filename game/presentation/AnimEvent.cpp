/*
 * Forwards AnimEnd to the callback list, handing over the world's log.
 */
#include "game/presentation/AnimEvent.h"

#include "engine/core/World.h"

namespace game {

void AnimEvent::AnimEnd() { AnimEndCallback.invoke(world().log(), "AnimEndCallback"); }

} // namespace game
