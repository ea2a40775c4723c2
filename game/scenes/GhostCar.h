#pragma once
// The ghost of a daily run, built with the game scene: in a daily round of a day the player has
// already finished an attempt of, the day's best attempt ("daily-best.replay") drives along as a
// Ghost, its car and chain see-through. A played-back round shows the ghost it raced against,
// and only that; the demo none; nor a daily round with the "no ghost" setting on. A damaged or
// hand-edited file of the day's best gives a round without a ghost, and the log says why.
#include "game/replay/ReplayFile.h"

namespace engine { class World; }

namespace game {
class Ghost;
}

namespace game::scenes {

void buildGhost(engine::World& world);
// The ghost's objects for a track (its car, and as many cars of its chain as the track's longest
// chain, at most kMostChainCars: more than the camera shows round the car): what buildGhost
// makes once it has the track.
inline constexpr int kMostChainCars = 40;
Ghost& buildGhostOf(engine::World& world, GhostTrack track);

} // namespace game::scenes
