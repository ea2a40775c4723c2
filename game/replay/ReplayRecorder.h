#pragma once
// Records the game scene's round as a replay, from the scene's build on, and keeps it as
// "last-round.replay" in the session's folder (SessionFolder: the data folder, unless another
// game owns it) when the round has ended (at the game-over screen).
// Sits on the game controller's object; the controller tells it when the play button starts a
// round (RoundReady), before anything of the round is drawn from the random numbers. A round
// that is itself played back, and the title's demo, are not kept.
#include "engine/core/Component.h"
#include "game/replay/ReplayFile.h"

namespace game {

class ReplayRecorder : public engine::Component {
public:
    static constexpr const char* kFileName = "last-round.replay";
    // The best daily run of its day (with its poses), the ghost of the day's next attempts.
    static constexpr const char* kDailyBestFileName = "daily-best.replay";

    // Whether a finished daily round takes the place of the day's best kept (as read): when
    // that is unreadable, of another day, or beaten (a tie keeps the one there).
    static bool replacesDayBest(const Replay& round, const ReplayParse& kept);

    // The play button was pressed: the round starts now. Also called in a replay, where it
    // only puts the physics in the same state.
    void RoundReady();
    // The replay of the scene so far (complete once the round has ended).
    const Replay& replay() const { return m_replay; }
    bool recording() const { return m_recording; }

protected:
    void onCreate() override;
    void physicsStep() override;
    void update() override;

private:
    void finish();
    // The recorded frame before which something pressed in this frame counts.
    std::uint32_t nextFrameIndex() const;

    Replay m_replay;
    bool m_recording = false;
    bool m_ready = false;      // the play button was pressed
    bool m_started = false;    // the car set off
    bool m_crashed = false;
    bool m_left = false, m_right = false; // held during this frame's steps
};

} // namespace game
