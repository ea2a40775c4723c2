#pragma once
// The ghost of a daily run: when the game scene plays a day the player has already finished an
// attempt of, the day's best attempt ("daily-best.replay") drives along as a Ghost, its car and
// chain half transparent (plain white under the colour-safe palette, so its shape tells it from
// the round's cars). None in a replay or the demo, nor with the ghost setting off.
namespace engine { class World; }

namespace game::scenes {

void buildGhost(engine::World& world);

} // namespace game::scenes
