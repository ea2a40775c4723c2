#include "game/scenes/GhostCar.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/World.h"
#include "game/content/CarModels.h"
#include "game/daily/DailyRound.h"
#include "game/daily/Ghost.h"
#include "game/platform/SessionFolder.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayRecorder.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

namespace {

// The day's best attempt as a ghost for a daily round of `day`, or none (with the reason logged
// when the file is there but not one to drive).
GhostTrack dayBest(engine::World& w, std::uint32_t day) {
    const auto file = SessionFolder::of(w) / ReplayRecorder::kDailyBestFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {}; // no attempt finished yet
    const ReplayParse best = readReplayFile(file);
    if (!best.replay) {
        w.log().warning("Ghost: none this round: " + best.error);
        return {};
    }
    if (best.replay->daily != day) return {}; // another day's best: today has none yet
    GhostTrack track = ghostTrackOf(*best.replay);
    if (track.empty()) w.log().warning("Ghost: none this round: " + file.string() + " holds no poses to follow");
    return track;
}

} // namespace

void buildGhost(engine::World& w) {
    const PlayMode& mode = PlayMode::of(w);
    const auto& day = DailyRound::of(w).date;
    GhostTrack track;
    if (mode.replaying)
        track = mode.replayGhost;
    else if (day && !mode.demo && !AccessibilitySettings::of(w).get(AccessibilitySettings::Setting::NoGhost))
        track = dayBest(w, day->number());
    if (!track.empty()) buildGhostOf(w, std::move(track));
}

Ghost& buildGhostOf(engine::World& w, GhostTrack track) {
    auto& root = w.createObject("Ghost");
    auto& ghost = root.addComponent<Ghost>();
    const int models = content::carModelCount();
    const int car = std::clamp(track.character - 1, 0, models - 1);
    auto& carRoot = w.createObject("ghost_car", &root);
    content::buildCarModel(w, carRoot, car, content::CarUse::Loose);
    ghost.car = &carRoot;
    int longest = 0;
    for (const ReplayPose& p : track.poses) longest = std::max<int>(longest, p.chain);
    for (int k = 0; k < std::min(longest, kMostChainCars); ++k) {
        auto& link = w.createObject("ghost_chain", &root);
        // The chain's cars in the shop's order: what the attempt picked up is not recorded.
        content::buildCarModel(w, link, k % models, content::CarUse::Loose);
        ghost.chain.emplace_back(&link);
    }
    ghost.track = std::move(track);
    return ghost;
}

} // namespace game::scenes
