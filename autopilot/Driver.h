#pragma once
// The autopilot's driving: once a physics step, from the round's view, the steering to hold:
// towards the loose car, banknotes and scissors, clear of its own chain and of the arena's edge
// and holes. It learns the arena once per round and follows the car's path as it grows.
#include <cstdint>
#include <optional>

#include "autopilot/ArenaMap.h"
#include "autopilot/ChainTrail.h"
#include "autopilot/DrivePlanner.h"
#include "autopilot/RoundView.h"

namespace autopilot {

class Driver {
public:
    // Physics steps without a pick-up after which the autopilot drives bolder (30 s).
    static constexpr int kPatienceSteps = 1500;

    // The steering to set now, or nothing to leave it as it is (no new physics step since the
    // last plan, or no car yet). While the car does not drive it lets go (Straight).
    std::optional<Steer> drive(const RoundView& round);

    // Plans made so far, and how many of them found no safe way.
    std::uint64_t plans() const { return m_plans; }
    std::uint64_t unsafePlans() const { return m_unsafePlans; }

private:
    // A new round: everything learnt about the last one goes.
    void newRound(std::uint64_t round);
    // Takes the samples recorded since the last look into the trail.
    void followPath(const RoundView& round);
    void mapArena(const RoundView& round);
    // The pickups worth driving to, the goal first.
    void chooseTargets(const RoundView& round, const DriveModel& model, const DriveState& state,
                       DriveSituation& situation);

    std::uint64_t m_round = ~std::uint64_t{0};
    int m_readIndex = -1;           // the path's ring slot read next
    bool m_arenaMapped = false;
    ArenaMap m_arena;
    ChainTrail m_trail;
    DrivePlanner m_planner;
    std::int64_t m_plannedAt = -1;  // trail sample of the last plan
    Steer m_steer = Steer::Straight;
    std::optional<std::uint64_t> m_goal;
    int m_progress = -1;
    std::int64_t m_progressAt = 0;  // trail sample of the last pick-up
    std::uint64_t m_plans = 0, m_unsafePlans = 0;
};

} // namespace autopilot
