#include "game/flow/GetNewCarNotice.h"

#include "game/flow/GameCore.h"

namespace game {

void GetNewCarNotice::onStart() {
    // Created after the controller, so its start follows the controller's (money is loaded).
    if (auto* core = GameCore::instance.get()) core->ResolveGetNewCar();
}

} // namespace game
