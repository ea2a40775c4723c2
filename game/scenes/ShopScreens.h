#pragma once
// The screens between rounds: the shop button, the free gift and the award buttons on the title;
// the car shop, the new-car draw, the gift panel and the award confirmation.
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

// Builds them under the canvas (the title screen, core.pnl_start, must exist) and wires them to
// the controller; the gift manager and the awards go on the controller's object.
void buildShopScreens(engine::World& w, engine::SceneObject& canvas, GameCore& core);

} // namespace game::scenes
