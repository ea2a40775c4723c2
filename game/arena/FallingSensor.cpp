#include "game/arena/FallingSensor.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

void FallingSensor::onTriggerEnter(engine::SceneObject& other) {
    // Three independent tests, each made whatever the earlier ones found.
    if (other.name() == "hex") world().remove(other);
    if (other.hasTag("Player"))
        if (auto* core = GameCore::instance.get()) core->GameOver();
    if (other.name() == "money_hex") world().remove(other);
}

} // namespace game
