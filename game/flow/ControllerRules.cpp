#include "game/flow/ControllerRules.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameCore.h"
#include "game/replay/PlayMode.h"

namespace game {

namespace {

bool shown(const engine::ObjectRef& o) { return o && o->activeInHierarchy(); }

} // namespace

void ControllerRules::update() {
    GameCore* core = object().getComponent<GameCore>();
    if (!core) return;
    const auto& in = world().input();
    const bool running = shown(core->pnl_running);
    const bool paused = shown(core->pnl_pause);
    // A replay or the demo plays what was recorded or what the autopilot does: nothing of the
    // player's pauses it (a replay paused would no longer match its round).
    const PlayMode& mode = PlayMode::of(world());
    const bool playersRound = !mode.replaying && !mode.demo;
    if (playersRound && in.padDown(engine::PadButton::Start)) {
        if (paused) {
            core->GameResume();
            core->pnl_pause->setActive(false);
        } else if (running) {
            core->GamePause();
        }
    } else if (playersRound && (in.padRemoved() || in.focusLost()) && running && !paused) {
        core->GamePause();
    }
    // After the changes above, so that the focus is on the pause screen from the next frame.
    const bool driving = shown(core->pnl_running) && !shown(core->pnl_pause) && !shown(core->pnl_how_to_play) &&
                         !shown(consent);
    if (auto* ui = world().system<engine::UiSystem>()) ui->focus().setSuspended(driving);
}

} // namespace game
