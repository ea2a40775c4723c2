#pragma once
// The stats screen and the game-over card's sparkline, both plots of the round history:
// "btn_stats" on the title opens "pnl_stats" (closed by "btn_stats_back" or the back key); the
// sparkline "grp_sparkline" beside the card's score shows the last 10 scores, this round last
// and picked out.
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

// `window` is the canvas (the screen's shade covers all of it).
void buildStats(engine::World& world, engine::SceneObject& window, GameCore& core);
// On the game-over card.
void buildGameOverSparkline(engine::World& world, engine::SceneObject& card);

} // namespace game::scenes
