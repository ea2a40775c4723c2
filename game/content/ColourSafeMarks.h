#pragma once
// The colour-safe palette's marks on the round's things, hidden until the setting is on
// (ColourSafeMark shows them). The colours keep clear of red against green: bright white and
// yellow with black for what to go for or keep away from, a mid blue for the chain.
#include "engine/core/SceneObject.h"

namespace engine {
class World;
}

namespace game::content {

// A dashed blue ring on the ground under a car, shown once it has joined the chain.
void addChainMark(engine::World& world, engine::SceneObject& car);
// A wide yellow and black striped rim round a hole, over the plain hazard rim.
void addHoleMark(engine::World& world, engine::SceneObject& hole);
// A bright white frame (a square on its corner) on the ground under a pickup, `size` across;
// returns it, hidden, for the pickup's ColourSafeMark (added to `owner` when it has none).
engine::SceneObject& addPickupMark(engine::World& world, engine::SceneObject& owner, engine::SceneObject& parent,
                                   float size);

} // namespace game::content
