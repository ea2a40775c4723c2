#pragma once
// Playing the game scene with a controller or the keyboard alone: the rules of the screens,
// the controller's steering, and which buttons the focus skips or prefers.
namespace engine { class World; }

namespace game {
class GameCore;
}

namespace game::scenes {

// Called at the end of the game scene's build, when every screen exists.
void addControllerSupport(engine::World& world, GameCore& core);

} // namespace game::scenes
