#pragma once
// The ghost of a daily run, built with the game scene: in a daily round of a day the player has
// already finished an attempt of, the day's best attempt ("daily-best.replay") drives along as a
// Ghost, its car and chain see-through. A played-back round shows the ghost it raced against,
// and only that; the demo none; nor a daily round with the "no ghost" setting on. A damaged or
// hand-edited file of the day's best gives a round without a ghost, and the log says why.
namespace engine { class World; }

namespace game::scenes {

void buildGhost(engine::World& world);

} // namespace game::scenes
