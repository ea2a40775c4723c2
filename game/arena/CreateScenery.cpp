/*
 * Clones the tile template into a grid once at start and lets the Tile on a clone choose its look
 * from its column and row.
 */
#include "game/arena/CreateScenery.h"

#include "engine/core/World.h"
#include "game/arena/Tile.h"

namespace game {

void CreateScenery::onStart() {
    auto& w = world();
    if (!tile) {
        w.log().warning("arena has no tile template; nothing laid out");
        return;
    }
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x) {
            // Steps of 2 run x from -7 to 9 and z from -9 to 7; column 4, row 4 lands at (1, 0,
            // -1).
            pos = glm::vec3(-7.0f + 2.0f * static_cast<float>(x), 0.0f, -9.0f + 2.0f * static_cast<float>(z));
            auto& clone = w.clone(tile, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            clone.setParent(&object(), true);
            clone.setLocalPosition(pos);
            clone.setLocalRotation(glm::quat(1, 0, 0, 0));
            clone.setName("asphalt");
            if (auto* t = clone.getComponent<Tile>()) {
                // SetTile reads both indices, so they must be set before the call.
                t->x = x;
                t->z = z;
                t->SetTile();
            }
        }
    }
}

} // namespace game
