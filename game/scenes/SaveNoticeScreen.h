#pragma once
// The banner that tells the player the saved progress could not be used.
namespace engine {
class SceneObject;
class World;
}

namespace game::scenes {

// Builds it on top of the canvas's other screens.
void buildSaveNotice(engine::World& w, engine::SceneObject& canvas);

} // namespace game::scenes
