/*
 * Checks once at start: launch 2 keeps the object, launch 3 hides it.
 */
#include "game/flow/HideObject.h"

#include "engine/core/SceneObject.h"
#include "game/flow/GlobalVars.h"

namespace game {

void HideObject::onStart() {
    if (GlobalVars::launches > 2) object().setActive(false);
}

} // namespace game
