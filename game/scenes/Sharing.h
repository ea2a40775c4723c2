#pragma once
// The game scene's sharing: the Share component, the editor's Screenshots and the game-over
// screen's share button.
namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

// Adds them to the scene; the button goes on the game-over card, above the replay buttons.
void buildSharing(engine::World& w, engine::SceneObject& gameOverCard);

} // namespace game::scenes
