#pragma once
// The game scene's sharing: the Share component, the editor's Screenshots and the game-over
// screen's share button.
namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

// Adds them to the scene; the button goes on the game-over panel, just under its card (the
// card is 1100 high, centred).
void buildSharing(engine::World& w, engine::SceneObject& gameOverPanel);

} // namespace game::scenes
