#pragma once
// The meshes of the arena and its pickups, each built once per process and shared by every
// object that shows it (so repeated tiles, coins and pieces are drawn instanced).
#include <vector>

#include <glm/vec3.hpp>

#include "game/content/ModelKit.h"

namespace game::content::arena {

// Tile geometry, in the frame of a tile variant (centred on the tile, top face at y = 0).
inline constexpr float kTileSize = 2.0f;
inline constexpr float kSlabDepth = 0.5f;
inline constexpr float kPitDepth = 1.4f;
// The round's camera is about 32 units from the car, at least 40 degrees above what it sees: from
// beyond kTileFarBeyond a slab is drawn without what that camera cannot see or resolve. Faces
// pointing down more steeply than kFarDownY face away from it; faces under kFarTinyFace units²
// or narrower than kFarThinFace units (a sixtieth of a unit is about a pixel at 1080 x 1920)
// cover less than a pixel.
inline constexpr float kTileFarBeyond = 16.0f;
// Where the round's camera can be: this far above and behind (-z) the car it follows, the car
// within kSceneryCameraReach of the arena's centre on x and z (going over the edge included). It
// never turns. The scenery leaves out the faces turned away from every such place.
inline constexpr glm::vec3 kSceneryCameraOffset{0.0f, 28.5f, -15.5f};
inline constexpr float kSceneryCameraReach = 16.0f;
inline constexpr float kFarDownY = -0.85f;
inline constexpr float kFarTinyFace = 1e-4f;
inline constexpr float kFarThinFace = 0.01f;

// A 2 x 0.5 x 2 asphalt slab with its road markings and kerb stripes on the sides.
const MeshPtr& asphaltSlab();
// The slab as the round's camera sees it from afar (beyond kTileFarBeyond): without its
// underside and the thin slivers not turned towards the camera (the markings' side and far
// edges, the kerbs' tops), which cover less than a pixel from there.
const MeshPtr& asphaltSlabFromAfar();
// The hole: a dark pit with a hazard rim, open at the top.
const MeshPtr& holePit();

// A golden hex coin standing on one flat side, centred on its own middle.
const MeshPtr& hexCoin();
inline constexpr float kCoinRadius = 0.23f;
// Height of a standing coin's centre above the ground it stands on.
inline constexpr float kCoinCentreHeight = kCoinRadius * 0.866f + 0.003f;

// A hex piece (white, to be tinted), centred; corners on x.
const MeshPtr& hexPiece();
inline constexpr float kHexRadius = 0.28f;
inline constexpr float kHexHeight = 0.22f;

// The banknote: two notes on each other, tilted, centred on their middle.
const MeshPtr& banknote();
// A pair of scissors, opened, lying flat on the xz plane, blades towards +z, about 1 across.
const MeshPtr& scissors();

// Everything around the arena: the terraced rock under it (open at the top, so holes show their
// pits), the fields, water, trees and houses far below; no clouds, which at the top of the
// screen hung behind the round's counters. In pieces over the ground, so that the renderer draws
// only those in view; all of it lies below the arena, always seen from above, so faces looking
// down are left out, and so are those turned away from every place the round's camera can be.
const std::vector<MeshPtr>& scenery();
// The height of the far ground below the arena.
// Far enough down that the drop off the edge reads as deadly; the fog softens the ground.
inline constexpr float kGroundHeight = -36.0f;

} // namespace game::content::arena
