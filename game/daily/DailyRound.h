#pragma once
// Whether the game scene plays the daily run, and of which day. One per world.
//
// The title's daily button asks for the day (`requested`) and loads the game scene; the scene's
// build takes the request (`beginScene`): the random numbers start again from the day's seed, so
// the arena is the day's, the fixed steps start afresh, and the round begins at once. When the play starts the numbers are put
// at a fixed place of the day's sequence (`kDrawsAtReady`), so the loose cars and pickups do not
// depend on what the build or the screens drew before (the cars the player owns, ...). A replay
// sets `date` itself and puts the numbers back as it recorded them.
#include <cstdint>
#include <optional>

#include "game/daily/DailyDate.h"

namespace engine { class World; }

namespace game {

struct DailyRound {
    // Where the day's sequence stands when the play starts: past anything a scene's build draws.
    static constexpr std::uint64_t kDrawsAtReady = 1u << 20;

    std::optional<CivilDate> requested; // the next game scene plays this day
    std::optional<CivilDate> date;      // the day the current game scene plays, or none

    static DailyRound& of(engine::World& world);
    // At the start of the game scene's build: takes a request (reseeding the world's random
    // source, no time carried to the first fixed step) or, outside a replay, makes the scene a normal one.
    static void beginScene(engine::World& world);
    // The play button of a daily round: the day's sequence at kDrawsAtReady.
    static void atReady(engine::World& world);
    // Today, as the game's wall clock has it.
    static CivilDate today(engine::World& world);
};

} // namespace game
