#include "game/vehicles/BetonMixer.h"

#include "engine/core/World.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

void BetonMixer::update() {
    if (AccessibilitySettings::of(world()).reducedMotion()) return; // the drum's turning is only for show
    if (mixer) mixer->turn(glm::vec3(0, 0, 1), 100.0f * world().time().deltaTime());
}

} // namespace game
