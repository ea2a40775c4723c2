#include "game/scenes/GhostCar.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/CarModels.h"
#include "game/daily/DailyRound.h"
#include "game/daily/Ghost.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayRecorder.h"

namespace game::scenes {

namespace {

// The most cars of the ghost's chain drawn: enough for any round seen through the camera.
constexpr int kMostChainCars = 40;
constexpr float kGhostAlpha = 0.45f;

void seeThrough(engine::SceneObject& root, bool plain) {
    for (auto* r : root.getComponentsInChildren<engine::MeshRenderer>(true))
        r->colour = plain ? glm::vec4(1, 1, 1, kGhostAlpha) : glm::vec4(glm::vec3(r->colour), kGhostAlpha);
}

} // namespace

void buildGhost(engine::World& w) {
    const auto& day = DailyRound::of(w).date;
    const PlayMode& mode = PlayMode::of(w);
    const AccessibilitySettings& settings = AccessibilitySettings::of(w);
    if (!day || mode.replaying || mode.demo || settings.get(AccessibilitySettings::Setting::NoGhost)) return;
    ReplayParse best = readReplayFile(w.app().dataFolder() / ReplayRecorder::kDailyBestFileName);
    if (!best.replay || best.replay->daily != day->number() || best.replay->poses.empty()) return;

    auto& root = w.createObject("Ghost");
    auto& ghost = root.addComponent<Ghost>();
    ghost.attempt = std::move(*best.replay);
    const int models = content::carModelCount();
    const int car = std::clamp(ghost.attempt.character - 1, 0, models - 1);
    const bool plain = settings.colourSafe();
    auto& carRoot = w.createObject("ghost_car", &root);
    seeThrough(content::buildCarModel(w, carRoot, car, content::CarUse::Loose), plain);
    ghost.car = &carRoot;
    int longest = 0;
    for (const ReplayPose& p : ghost.attempt.poses) longest = std::max<int>(longest, p.chain);
    for (int k = 0; k < std::min(longest, kMostChainCars); ++k) {
        auto& link = w.createObject("ghost_chain", &root);
        seeThrough(content::buildCarModel(w, link, k % models, content::CarUse::Loose), plain);
        ghost.chain.emplace_back(&link);
    }
}

} // namespace game::scenes
