/*
 * Keeps one HistoryFile per world, built by the first call of of() with the access mode held
 * beside it. readOnly() only sets that mode, so it has no effect once the file object exists.
 */
#include "game/history/History.h"

#include <memory>

#include "engine/core/World.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

namespace {
struct Held {
    std::unique_ptr<HistoryFile> file;
    HistoryFile::Access access = HistoryFile::Access::Owner;
};
} // namespace

HistoryFile& History::of(engine::World& world) {
    Held& held = world.perWorld<Held>();
    if (!held.file)
        held.file = std::make_unique<HistoryFile>(world.app().dataFolder() / HistoryFile::kFileName, world.log(),
                                                  held.access);
    return *held.file;
}

void History::readOnly(engine::World& world) { world.perWorld<Held>().access = HistoryFile::Access::Reader; }

} // namespace game
