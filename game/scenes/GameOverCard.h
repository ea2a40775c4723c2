#pragma once
// The game-over card's contents: score, the money the round earned, best score, a "new best!"
// ribbon, and the buttons to play again or go back to the title.
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

// Fills `card` (whose title is already there); `always` is an object that is always active
// (the canvas), which carries the round's summary.
void buildGameOverCard(engine::World& world, engine::SceneObject& card, GameCore& core, engine::SceneObject& always);

} // namespace game::scenes
