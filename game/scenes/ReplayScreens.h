#pragma once
// The replay's screens: "watch replay" and "share replay" on the game-over screen, and the
// screen shown over a replay as it plays (a label, the score, the 1x / 2x button). Also puts
// the recorder of the round on the controller.
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

void buildReplayScreens(engine::World& w, engine::SceneObject& canvas, GameCore& core);

} // namespace game::scenes
