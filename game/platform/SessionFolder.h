#pragma once
// Where the game writes the files of its session, which the next launch or a share reads back:
// the last round's replay, the share picture and the day's best round (the daily run's ghost).
// For the game that owns its data folder, that
// folder. A game that does not own it (another game holds the lock) must leave the owner's files
// as they are: it writes these into a temporary folder of its own, removed when the world goes.
#include <filesystem>

namespace engine { class World; }

namespace game {

class SessionFolder {
public:
    static std::filesystem::path of(engine::World& world);
    // This world's game does not own its data folder. Called before the first use; the folder
    // chosen is logged.
    static void keepApart(engine::World& world);
};

} // namespace game
