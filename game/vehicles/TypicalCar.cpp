/*
 * Switches off the object's ModelAnimation after a crash; an object without one is left alone.
 */
#include "game/vehicles/TypicalCar.h"

#include "engine/core/SceneObject.h"
#include "game/vehicles/ModelAnimation.h"

namespace game {

void TypicalCar::afterCrash() {
    if (auto* anim = object().getComponent<ModelAnimation>()) anim->setEnabled(false);
}

} // namespace game
