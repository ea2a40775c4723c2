/*
 * Credits and announces the coin before removing the parent it hangs from, which takes this
 * trigger along; without a parent, it removes itself.
 */
#include "game/arena/HexMoney.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/presentation/PickupFeed.h"

namespace game {

void HexMoney::onTriggerEnter(engine::SceneObject& other) {
    if (other.name() != "Player") return;
    if (auto* core = GameCore::instance.get()) core->AddMoney(1);
    PickupFeed::of(world()).add(object().position(), 1);
    world().remove(object().parent() ? *object().parent() : object());
}

} // namespace game
