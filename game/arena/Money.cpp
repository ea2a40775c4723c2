/*
 * Pays through the shared GameCore on contact with a tagged object; the note goes even when no
 * core exists.
 */
#include "game/arena/Money.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

void Money::onTriggerEnter(engine::SceneObject& other) {
    if (!other.hasTag("Player")) return;
    if (auto* core = GameCore::instance.get()) core->AddMoney(5);
    world().remove(object());
}

} // namespace game
