/*
 * Pays for, announces and removes the banknote on contact with a tagged object; without a GameCore
 * only the payment is skipped.
 */
#include "game/arena/Money.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/presentation/PickupFeed.h"

namespace game {

void Money::onTriggerEnter(engine::SceneObject& other) {
    if (!other.hasTag("Player")) return;
    if (auto* core = GameCore::instance.get()) core->AddMoney(5);
    PickupFeed::of(world()).add(object().position(), 5);
    world().remove(object());
}

} // namespace game
