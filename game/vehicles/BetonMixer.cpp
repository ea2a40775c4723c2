#include "game/vehicles/BetonMixer.h"

#include "engine/core/World.h"

namespace game {

void BetonMixer::update() {
    if (mixer) mixer->turn(glm::vec3(0, 0, 1), 100.0f * world().time().deltaTime());
}

} // namespace game
