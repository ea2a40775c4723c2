#pragma once
// The arena's pieces, built by code: tiles and their variants, pickups, ground and background.
namespace engine {
class SceneObject;
class World;
}

namespace game::content {

// A tile (2 x 2 units, top face at y = 0) with its Tile component and its variants as children:
// entry 0 plain asphalt with road markings (solid box collider), then the other variants: money
// hexes on a tile, spinning hex pieces, and a hole in the arena (no floor: a car falls through).
// Spawned objects stand at the tile's (x - 1, 0, z + 1), so every variant covers the tile
// from its origin over (-2..0) in x and (0..2) in z -- see the implementation for the exact frame.
engine::SceneObject& buildTile(engine::World& world);
// The banknote pickup (Money, trigger) and the scissors (Scissors, trigger), at the origin.
engine::SceneObject& buildBanknote(engine::World& world);
engine::SceneObject& buildScissors(engine::World& world);
// The ground object "Plane" at height 0 and the scenery around and below the arena
// ("Surroundings"; its pieces only where the world's renderer draws pictures, or has none).
void buildSurroundings(engine::World& world);

} // namespace game::content
