#pragma once
// What the round shows beyond its rules: the loose car's marker with the join burst (in the
// world), and on the running screen the arrow to an unseen loose car and the score's pop.
namespace engine {
class SceneObject;
class World;
}

namespace game {
class GameCore;
}

namespace game::scenes {

// The marker over the loose car and the burst where a car joins the chain.
void buildLooseCarMarker(engine::World& world);
// The player's ring and heading mark with the chain's look (ChainLook), over `player`.
void buildChainLook(engine::World& world, engine::SceneObject& player);
// A loose car's ring for when it joins the chain, and its ChainMember.
void addChainRing(engine::World& world, engine::SceneObject& car);
// The edge arrow and the score pop, on the running screen (the score text is t_score).
void buildRunningEffects(engine::World& world, engine::SceneObject& running, engine::SceneObject& score);
// The money held, in the running screen's top-left corner (the score has the middle, the pause
// button the right): a coin and "t_round_money", following the controller's money.
void buildRoundMoney(engine::World& world, engine::SceneObject& running, GameCore& core);

// The "+N" and sparkle of a money pickup (their texts on the running screen).
void buildPickupPop(engine::World& world, engine::SceneObject& running);
// What the camera's RoundFraming and CrashImpact work with: the buttons' faces and the counters
// to keep clear, the chain's look, and the flash over the whole window (on the running screen,
// over all of it).
void buildRoundCamera(engine::World& world, engine::SceneObject& camera, engine::SceneObject& running);

} // namespace game::scenes
