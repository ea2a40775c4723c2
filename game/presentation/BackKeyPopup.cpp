#include "game/presentation/BackKeyPopup.h"

#include "engine/core/World.h"

namespace game {

BackKeyPopup* BackKeyPopup::topmost(const engine::World& w) {
    // Only shown popups are found; among them the last in the tree is drawn over the others.
    const auto shown = w.findComponents<BackKeyPopup>();
    return shown.empty() ? nullptr : shown.back();
}

} // namespace game
