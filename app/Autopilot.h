#pragma once
// A driver for the game: it taps through the screens like a player (consent, play, the hint,
// play again after a game over) and steers the car with the same TurnLeft / TurnRight the
// steering buttons use, towards the loose car, banknotes and scissors, clear of its own chain
// and of the arena's edge and holes. It acts once before every frame.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "app/ArenaMap.h"
#include "app/ChainTrail.h"
#include "app/DrivePlanner.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class UiSystem;
class World;
}

namespace game {
class GameCore;
class PlayerController;
}

namespace app {

class Autopilot {
public:
    // Frames a screen is left to settle before the autopilot taps it.
    static constexpr int kSettleFrames = 24;
    // Physics steps without a pick-up after which the autopilot drives bolder (30 s).
    static constexpr int kPatienceSteps = 1500;

    // On: it acts from the next frame. Off: it lets go of the steering and of the pointer.
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // Taps and steers for the coming frame (queued input, steering flags). ui may be null: then
    // only the steering works.
    void beforeFrame(engine::World& world, const engine::UiSystem* ui);

    // Plans made so far, and how many of them found no safe way.
    std::uint64_t plans() const { return m_plans; }
    std::uint64_t unsafePlans() const { return m_unsafePlans; }

private:
    // A scene (re)load: everything learnt about the last round goes.
    void newRound();
    // Releases the steering and the pointer.
    void letGo(engine::World& world);
    // Taps the button the current screen waits for, if any.
    void tapScreens(engine::World& world, const engine::UiSystem& ui);
    // Plans and sets the steering while the car drives.
    void drive(engine::World& world);
    // Takes the player's samples recorded since the last look into the trail.
    void followPath(const game::PlayerController& pc);
    // The arena's floor, from the tiles on show.
    void mapArena(engine::World& world);
    // The pickups worth driving to, the goal first; also the chain's length.
    void chooseTargets(engine::World& world, const game::GameCore& core, const DriveModel& model,
                       const DriveState& state, DriveSituation& situation);
    // Holds the turn the plan chose, as the steering buttons would.
    void steer(game::PlayerController& pc, Steer s);

    bool m_enabled = false;
    bool m_wasEnabled = false;
    std::uint64_t m_sceneLoads = ~std::uint64_t{0};

    // Tapping.
    bool m_pointerDown = false;
    glm::vec2 m_pressAt{0, 0};
    std::string m_waitingFor;
    int m_waitFrames = 0;

    // Driving.
    engine::Ref<game::PlayerController> m_player;
    int m_readIndex = -1;           // the player's ring-buffer slot read next
    bool m_arenaMapped = false;
    ArenaMap m_arena;
    ChainTrail m_trail;
    DrivePlanner m_planner;
    std::int64_t m_plannedAt = -1;  // trail sample of the last plan
    Steer m_steer = Steer::Straight;
    engine::ObjectRef m_goal;
    int m_progress = -1;              // score + money + chain, to tell when something was picked up
    std::int64_t m_progressAt = 0;    // trail sample of the last pick-up
    std::uint64_t m_plans = 0, m_unsafePlans = 0;
};

} // namespace app
