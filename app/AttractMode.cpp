/*
 * Plays a demo round when the title is left idle and returns to the title afterwards. afterFrame
 * drives the switch: it adds up idle seconds until it calls start, then watches for input, a
 * missing GameCore or enough time since the crash, and calls stop. Between the two, beforeFrame
 * lets m_driver steer. start swaps in a copy of the preferences and lowers the volume; stop puts
 * both back before it loads the game scene again.
 */
#include "app/AttractMode.h"

#include "app/PreferenceCopy.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameCore.h"
#include "game/replay/PlayMode.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"

namespace app {

AttractMode::AttractMode() = default;
AttractMode::~AttractMode() = default;

bool AttractMode::idleOnTitle(engine::World& world) {
    const game::GameCore* core = game::GameCore::instance.get();
    if (!core || game::PlayMode::of(world).replaying || world.time().timeScale() == 0) return false;
    const engine::SceneObject* title = core->pnl_start.get();
    if (!title || !title->activeInHierarchy()) return false;
    // A question on the title waits for the player.
    for (const char* modal : {"gdprpopup", "pnl_exit", "pnl_credits", "pnl_shop"})
        if (const auto* o = world.find(modal); o && o->activeInHierarchy()) return false;
    return true;
}

void AttractMode::beforeFrame(engine::World& world) {
    // The null UI system is what keeps the driver from tapping: Autopilot then skips its screen
    // buttons and only steers.
    if (m_active) m_driver.beforeFrame(world, nullptr);
}

void AttractMode::afterFrame(engine::World& world, float seconds, bool autopilotPlaying) {
    if (m_active) {
        const game::GameCore* core = game::GameCore::instance.get();
        if (core && core->gameover) m_sinceCrash += seconds;
        if (world.input().anyActivity() || !core || m_sinceCrash >= game::tuning::kDemoAfterCrashSeconds) stop(world);
        return;
    }
    if (autopilotPlaying || world.input().anyActivity() || !idleOnTitle(world)) {
        // A busy frame sets the count back to zero, so only unbroken idling leads to a demo.
        m_idle = 0;
        return;
    }
    m_idle += seconds;
    if (m_idle >= game::tuning::kDemoIdleSeconds) start(world);
}

void AttractMode::start(engine::World& world) {
    game::GameCore* core = game::GameCore::instance.get();
    auto* canvas = world.findComponent<engine::Canvas>();
    // Checked before anything is changed; m_idle is kept, so the next idle frame tries again.
    if (!core || !canvas) return;
    m_active = true;
    m_idle = 0;
    m_sinceCrash = 0;
    world.log().info("Demo: the title was left alone; a demo round plays");

    // The player's preferences stay on disk as they are; the demo's round plays on a copy.
    world.prefs().save();
    auto copy = copyOfPreferences(world.prefs());
    copy->setInt("opened", 1); // the consent question is the player's to answer
    m_savedPrefs = world.swapPreferences(std::move(copy));
    // The copied preferences and this flag are in place before GameReady and GameStart run below,
    // so the round begins under both.
    game::PlayMode::of(world).demo = true;
    if (auto* audio = world.system<engine::AudioSystem>()) {
        m_volume = audio->masterVolume();
        audio->setMasterVolume(m_volume * game::tuning::kDemoVolume);
    }

    namespace ui = game::ui;
    auto& screen = ui::panel(world, canvas->object(), "pnl_demo");
    ui::text(world, screen, "lbl_demo", "DEMO", ui::kTop, {0, -300}, {600, 150}, 120, ui::kGold);
    ui::localised(ui::text(world, screen, "lbl_demo_tap", "tap to play", ui::kBottom, {0, 420}, {900, 120}, 76, ui::kInk));

    m_driver.setEnabled(true);
    core->GameReady();
    core->GameStart();
    // The round's own buttons are not the player's to press in a demo.
    for (const char* name : {"btn_pause", "btn_turn_left", "btn_turn_right"})
        if (auto* button = world.find(name)) button->setActive(false);
}

void AttractMode::stop(engine::World& world) {
    if (!m_active) return;
    m_active = false;
    m_idle = 0;
    m_driver.setEnabled(false);
    // The steering is let go before the scene load below, while the demo's car can still be there.
    m_driver.release(world);
    game::PlayMode::of(world).demo = false;
    if (m_savedPrefs) world.setPreferences(std::move(m_savedPrefs));
    if (auto* audio = world.system<engine::AudioSystem>()) audio->setMasterVolume(m_volume);
    world.log().info("Demo: back to the title");
    // Left at 0, the time scale would keep idleOnTitle false and no further demo would start.
    world.time().setTimeScale(1);
    world.loadScene(game::scenes::kGame);
}

} // namespace app
