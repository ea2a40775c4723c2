#include "game/replay/ReplayRecorder.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/daily/DailyRound.h"
#include "game/daily/Ghost.h"
#include "game/flow/GameCore.h"
#include "game/platform/SessionFolder.h"
#include "game/replay/PlayMode.h"
#include "game/vehicles/PlayerController.h"

namespace game {

namespace {

engine::SeededRandom* seeded(engine::World& w) { return dynamic_cast<engine::SeededRandom*>(&w.random()); }

PlayerController* playerOf(const GameCore* core) {
    return core && core->player ? core->player->getComponent<PlayerController>() : nullptr;
}

// The simulation as a fresh one would have it, so that what happens next depends only on the
// scene and the frames, not on what the physics did in earlier scenes or rounds.
void restartPhysics(engine::World& w) {
    if (auto* physics = w.system<engine::PhysicsWorld>()) physics->restart();
}

constexpr std::size_t kFramesReserved = 80 * 60;

} // namespace

void ReplayRecorder::onCreate() {
    // After the scene's build and before any start: the arena is laid out from here on.
    restartPhysics(world());
    auto* r = seeded(world());
    const PlayMode& mode = PlayMode::of(world());
    if (!r || mode.replaying || mode.demo) return;
    m_replay = Replay{};
    m_replay.seed = r->seed();
    m_replay.drawsAtLoad = r->draws();
    m_replay.stepRemainder = world().stepRemainder();
    if (const auto& day = DailyRound::of(world()).date) m_replay.daily = day->number();
    // Room for a minute at 80 frames a second, the title and a usual round: the recording does
    // not grow (and copy itself) in the middle of one.
    m_replay.frames.reserve(kFramesReserved);
    m_recording = true;
}

void ReplayRecorder::RoundReady() {
    restartPhysics(world());
    if (!m_recording || m_ready) return;
    m_ready = true;
    m_replay.drawsAtReady = seeded(world())->draws();
    const GameCore* core = object().getComponent<GameCore>();
    m_replay.character = core ? core->character : 1;
    m_replay.readyFrame = nextFrameIndex();
}

std::uint32_t ReplayRecorder::nextFrameIndex() const {
    // Pressed during this frame, after its fixed steps: the frame is recorded (unless time
    // stood still in it) and the press comes before the one after it.
    const bool counted = world().time().deltaTime() > 0;
    return static_cast<std::uint32_t>(m_replay.frames.size() + (counted ? 1 : 0));
}

void ReplayRecorder::physicsStep() {
    if (!m_recording) return;
    if (const PlayerController* pc = playerOf(object().getComponent<GameCore>())) {
        m_left = pc->turn_left;
        m_right = pc->turn_right;
    }
}

void ReplayRecorder::update() {
    if (!m_recording) return;
    // The frame's scaled time, as its fixed steps and updates had it (a pause or the consent
    // question stopping time during the frame counts from the next one). Paused frames move
    // nothing of the round and are left out; the others play back at time scale 1.
    const GameCore* core = object().getComponent<GameCore>();
    const PlayerController* pc = playerOf(core);
    if (m_ready && !m_started && pc && pc->current_forward_force > 0) {
        m_started = true;
        m_replay.startFrame = nextFrameIndex();
    }
    const float seconds = world().time().deltaTime();
    if (seconds <= 0) return;
    m_replay.frames.push_back({seconds, m_left, m_right});
    // A daily run keeps where the car was up to its crash, for the ghost of the day's best.
    if (m_replay.daily != 0 && !m_crashed && core && core->player)
        m_replay.poses.push_back(ReplayPose::of(core->player->position(), core->player->rotation(), core->snake_length));
    if (core && core->gameover && !m_crashed) {
        m_crashed = true;
        if (core->player) m_replay.crashPosition = core->player->position();
    }
    // Until the game-over screen: the crash and what the thrown car still does.
    if (core && core->gameover_shown && m_started) finish();
}

bool ReplayRecorder::replacesDayBest(const Replay& round, const ReplayParse& kept) {
    if (round.daily == 0) return false;
    return !kept.replay || kept.replay->daily != round.daily || kept.replay->score < round.score;
}

void ReplayRecorder::finish() {
    m_recording = false;
    m_replay.score = object().getComponent<GameCore>()->score;
    // The ghost raced against goes with the round, so a playback shows it again.
    if (const Ghost* ghost = world().findComponent<Ghost>()) m_replay.ghost = ghost->track;
    const auto folder = SessionFolder::of(world());
    writeReplayFile(folder / kFileName, m_replay, world().log());
    if (m_replay.daily == 0) return;
    // The day's best attempt is the ghost of the day's next ones: replaced only when beaten (or
    // when it is another day's, or unreadable). It drives alone: its own ghost is not kept.
    if (!replacesDayBest(m_replay, readReplayFile(folder / kDailyBestFileName))) return;
    Replay kept = m_replay;
    kept.ghost = {};
    if (writeReplayFile(folder / kDailyBestFileName, kept, world().log()))
        world().log().info("Replay: the day's best attempt (score " + std::to_string(kept.score) + ") is the ghost now");
}

} // namespace game
