#include "game/scenes/ControllerSetup.h"

#include <string_view>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/flow/ControllerRules.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/GamepadSteering.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

namespace {

// Every button of the scene's canvases, shown or not.
template <class F>
void forEachButton(engine::World& world, F&& f) {
    for (auto* root : world.roots())
        root->visit([&](const engine::SceneObject& o) {
            if (auto* b = o.getComponent<engine::Button>()) f(o.name(), *b);
        }, true);
}

} // namespace

void addControllerSupport(engine::World& world, GameCore& core) {
    auto& rules = core.object().addComponent<ControllerRules>();
    for (auto* root : world.roots())
        root->visit([&](const engine::SceneObject& o) {
            if (o.name() == "gdprpopup") rules.consent = const_cast<engine::SceneObject*>(&o);
        }, true);
    if (core.player) core.player->addComponent<GamepadSteering>();
    forEachButton(world, [](std::string_view name, engine::Button& b) {
        // Steering buttons only work held; the controller steers by itself.
        if (name == "btn_turn_left" || name == "btn_turn_right") b.setFocusable(false);
        // Where each screen's focus starts: the main action, and "back to game" rather than
        // "exit" on the exit question.
        if (name == "btn_play" || name == "btn_continue" || name == "btn_play_again" || name == "btn_exit_no" ||
            name == "btn_consent_non_personalised")
            b.setFocusPreferred(true);
    });
}

} // namespace game::scenes
