#pragma once
// The world's round history: "history.json" in the data folder, read when first asked for.
// The game-over screen records every round the player played (not a replay, not the demo).
#include "game/history/HistoryFile.h"

namespace engine { class World; }

namespace game {

class History {
public:
    // Read from the world's data folder on first use.
    static HistoryFile& of(engine::World& world);
    // This world's game does not own its data folder: the history is read, never written. Called
    // before the first use.
    static void readOnly(engine::World& world);
};

} // namespace game
