#include "game/history/History.h"

#include <memory>

#include "engine/core/World.h"

namespace game {

namespace {
struct Held {
    std::unique_ptr<HistoryFile> file;
};
} // namespace

HistoryFile& History::of(engine::World& world) {
    Held& held = world.perWorld<Held>();
    if (!held.file)
        held.file = std::make_unique<HistoryFile>(world.app().dataFolder() / HistoryFile::kFileName, world.log());
    return *held.file;
}

} // namespace game
