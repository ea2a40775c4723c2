/*
 * Scales its turn by frame time, so the speed does not depend on the frame rate; contact calls
 * UseScissors, then removes the object.
 */
#include "game/arena/Scissors.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

void Scissors::update() { object().turn(glm::vec3(0, 1, 0), 60.0f * world().time().deltaTime()); }

void Scissors::onTriggerEnter(engine::SceneObject& other) {
    if (!other.hasTag("Player")) return;
    if (auto* core = GameCore::instance.get()) core->UseScissors();
    world().remove(object());
}

} // namespace game
