/*
 * Hides all variants, then shows one, chosen by grid position and a random draw.
 */
#include "game/arena/Tile.h"

#include "engine/core/World.h"

namespace game {

void Tile::SetTile() {
    for (auto* t : tiles) t->setActive(false);
    if (tiles.empty()) {
        world().log().warning("tile without variants left empty");
        return;
    }
    // The centre tile is plain and returns before the tagging below, so spawning does not get it
    // from here.
    if (x == 4 && z == 4) {
        tiles[0]->setActive(true);
        return;
    }
    const float r = world().random().range(0.0f, 1.0f);
    const int n = static_cast<int>(tiles.size());
    // With four variants, a draw of 0.05 shows a special one and 0.5 the plain one.
    if (r < 0.1f && n > 1) {
        tiles[static_cast<std::size_t>(world().random().range(1, n))]->setActive(true);
        return;
    }
    tiles[0]->setActive(true);
    if (x != 0 && x != 8 && z != 0 && z != 8) tiles[0]->setTag("Asphalt");
}

} // namespace game
