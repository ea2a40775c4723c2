#include "app/ReplayPlayback.h"

#include <memory>

#include "app/PreferenceCopy.h"

#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "game/daily/DailyRound.h"
#include "game/flow/GameCore.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayReturn.h"
#include "game/scenes/Scenes.h"
#include "game/vehicles/GamepadSteering.h"
#include "game/vehicles/KeyboardSteering.h"
#include "game/vehicles/PlayerController.h"

namespace app {

namespace {

constexpr const char* kReplayScreen = "pnl_replay";

game::PlayerController* playerOf(game::GameCore* core) {
    return core && core->player ? core->player->getComponent<game::PlayerController>() : nullptr;
}

} // namespace

ReplayPlayback::~ReplayPlayback() = default;

std::string ReplayPlayback::start(engine::World& world, game::Replay replay) {
    auto* random = dynamic_cast<engine::SeededRandom*>(&world.random());
    if (!random) return "this world's random numbers cannot be put back where a round had them";
    if (!world.hasScene(game::scenes::kGame)) return "this world has no game scene";
    m_replay = std::move(replay);
    m_active = true;
    m_finished = false;
    m_matched = false;
    m_crashSeen = false;
    m_next = 0;
    game::PlayMode::of(world).replaySpeed = 1;
    // Watched from the game-over screen: that screen comes back when the replay ends.
    m_returnTo = std::nullopt;
    if (const game::GameCore* before = game::GameCore::instance.get()) m_returnTo = game::ReplayReturn::shownBy(*before);

    // What the player has is kept on disk; the replay plays on a copy it may change at will.
    world.prefs().save();
    auto copy = copyOfPreferences(world.prefs());
    copy->setInt("selected_item", m_replay.character);
    // Questions the player already answered or was already asked stay away.
    copy->setInt("opened", 1);
    m_savedPrefs = world.swapPreferences(std::move(copy));

    game::PlayMode::of(world).replaying = true;
    // A daily run plays as one (its card and bests), with the numbers as it recorded them.
    game::DailyRound::of(world).date = game::CivilDate::fromNumber(m_replay.daily);
    // And the ghost it raced against, if any (none otherwise, whatever the day's best is now).
    game::PlayMode::of(world).replayGhost = m_replay.ghost;
    random->restore(m_replay.seed, m_replay.drawsAtLoad);
    world.time().setTimeScale(1);
    world.loadScene(game::scenes::kGame);
    world.setStepRemainder(m_replay.stepRemainder);
    game::GameCore* core = game::GameCore::instance.get();
    if (game::PlayerController* pc = playerOf(core)) {
        // Only the recording steers.
        if (auto* keys = pc->object().getComponent<game::KeyboardSteering>()) keys->setEnabled(false);
        if (auto* pad = pc->object().getComponent<game::GamepadSteering>()) pad->setEnabled(false);
    } else {
        world.log().warning("Replay: the game scene has no controller or car; nothing to play");
        m_finished = true;
    }
    hideOtherScreens(world);
    // The title's frames go by at once: what matters of them is what they did to the arena.
    while (!m_finished && m_next < m_replay.readyFrame) runOne(world);
    world.log().info("Replay: " + std::to_string(m_replay.frames.size()) + " frames, a round of score " +
                     std::to_string(m_replay.score));
    return {};
}

void ReplayPlayback::findScreens(engine::World& world) {
    m_screensOfLoad = world.sceneLoads();
    m_screens.clear();
    m_replayScreen = nullptr;
    for (auto* canvas : world.findComponents<engine::Canvas>())
        for (auto* screen : canvas->object().children()) {
            m_screens.emplace_back(screen);
            if (screen->name() == kReplayScreen) m_replayScreen = screen;
        }
    m_textsFound = false;
}

void ReplayPlayback::findTexts(engine::World& world) {
    m_textsFound = true;
    m_scoreText = nullptr;
    m_speedText = nullptr;
    if (auto* o = world.find("t_replay_score")) m_scoreText = o->getComponent<engine::UiText>();
    if (auto* o = world.find("btn_replay_speed"))
        for (auto* c : o->children())
            if (auto* t = c->getComponent<engine::UiText>()) m_speedText = t;
}

// Every frame of the replay: what the game shows of its own (the game-over screen at the end,
// a popup) stays hidden under the replay's screen.
void ReplayPlayback::hideOtherScreens(engine::World& world) {
    if (m_screensOfLoad != world.sceneLoads()) findScreens(world);
    for (engine::ObjectRef& ref : m_screens)
        if (auto* screen = ref.get()) {
            const bool replayScreen = screen == m_replayScreen.get();
            if (screen->activeSelf() != replayScreen) screen->setActive(replayScreen);
        }
    // Looked for once the replay's screen shows (what is hidden is not found).
    if (!m_textsFound) findTexts(world);
    game::GameCore* core = game::GameCore::instance.get();
    if (auto* t = m_scoreText.get(); t && core) t->setText(std::to_string(core->score));
    if (auto* t = m_speedText.get()) t->setText(game::PlayMode::of(world).replaySpeed == 2 ? "1x" : "2x");
}

void ReplayPlayback::runOne(engine::World& world) {
    // The replay concludes on the call after the last frame: with three frames, on the fourth.
    if (m_next >= m_replay.frames.size()) {
        conclude(world);
        return;
    }
    game::GameCore* core = game::GameCore::instance.get();
    game::PlayerController* pc = playerOf(core);
    const std::size_t i = m_next++;
    const game::ReplayFrame& f = m_replay.frames[i];
    // The play button and the hint were pressed before these frames (after the fixed steps of
    // the ones before).
    if (core && i == m_replay.readyFrame) {
        // The cast relies on the type check in start(). Rewinding again here clears away any
        // difference in how many numbers the title frames drew.
        static_cast<engine::SeededRandom&>(world.random()).restore(m_replay.seed, m_replay.drawsAtReady);
        core->GameReady();
    }
    if (core && i == m_replay.startFrame) core->GameStart();
    if (pc) {
        // Both directions are set on each frame, false included, since that is what releases a
        // held turn.
        pc->TurnLeft(f.left);
        pc->TurnRight(f.right);
    }
    // The recorded duration is used, not the real time elapsed, so the simulation takes the same
    // steps at either playback speed.
    world.runFrame(f.seconds);
    // The tile is taken once, on the first frame that shows the game over, so later movement of
    // the car cannot alter it.
    if (core && core->gameover && !m_crashSeen && core->player) {
        m_crashSeen = true;
        m_crashTile = game::arenaTileAt(core->player->position());
    }
    hideOtherScreens(world);
}

void ReplayPlayback::runFrames(engine::World& world) {
    if (!m_active || m_finished) return;
    const int speed = game::PlayMode::of(world).replaySpeed == 2 ? 2 : 1;
    for (int i = 0; i < speed && !m_finished; ++i) runOne(world);
    // The back key (and a controller's east button) ends the replay.
    if (world.input().keyDown(engine::Key::Escape) && !m_finished) {
        world.log().info("Replay: ended early");
        m_finished = true;
    }
}

void ReplayPlayback::conclude(engine::World& world) {
    m_finished = true;
    game::GameCore* core = game::GameCore::instance.get();
    m_score = core ? core->score : 0;
    const glm::ivec2 recordedTile = game::arenaTileAt(m_replay.crashPosition);
    m_matched = core && m_score == m_replay.score && m_crashSeen && m_crashTile == recordedTile;
    auto tile = [](glm::ivec2 t) { return "tile (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")"; };
    const std::string played = "score " + std::to_string(m_score) + (m_crashSeen ? " on " + tile(m_crashTile) : " without a crash");
    if (m_matched)
        world.log().info("Replay: ended with " + played + ", as the round did");
    else
        world.log().warning("Replay: ended with " + played + "; the round ended with score " +
                            std::to_string(m_replay.score) + " on " + tile(recordedTile));
}

void ReplayPlayback::stop(engine::World& world) {
    if (!m_active) return;
    m_active = false;
    game::PlayMode::of(world).replaying = false;
    game::PlayMode::of(world).replayGhost = {};
    game::DailyRound::of(world).date.reset();
    if (m_savedPrefs) world.setPreferences(std::move(m_savedPrefs));
    world.time().setTimeScale(1);
    game::ReplayReturn::pending(world) = m_returnTo;
    m_returnTo = std::nullopt;
    world.loadScene(game::scenes::kGame);
}

} // namespace app
