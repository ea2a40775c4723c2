#pragma once
// The running screen's controls: the two hold-to-steer buttons and the how-to-play hint card.
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
class PlayerController;
}

namespace game::scenes {

// The steering buttons "btn_turn_left" and "btn_turn_right" in the lower corners of `running`:
// round and translucent with a chevron, darker and smaller while held, above the banner.
// Each is a large invisible hit area holding its round face, so a thumb need not aim. Where
// they stand follows the player's settings (SteeringLayout, on `running`).
void buildSteering(engine::World& world, engine::SceneObject& running, PlayerController* player);

// The hint "pnl_how_to_play" over the running screen: a tap anywhere starts the round; a dark
// card above the car teaches the three rules with icons, and a line points at the buttons
// (built after buildSteering, whose layout moves the lines with the buttons).
engine::SceneObject& buildHint(engine::World& world, engine::SceneObject& running, GameCore& core);

} // namespace game::scenes
