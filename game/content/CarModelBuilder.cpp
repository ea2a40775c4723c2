/*
 * Builds the car model once, so index and use must be set before onCreate runs.
 */
#include "game/content/CarModelBuilder.h"

#include "engine/core/World.h"

namespace game::content {

void CarModelBuilder::onCreate() {
    if (m_built) return;
    m_built = true;
    buildCarModelInto(world(), object(), index, use);
}

} // namespace game::content
