#include "autopilot/Driver.h"

#include <algorithm>

namespace autopilot {

namespace {

// Worth of the pickups, in the planner's units (a second of driving costs timeCost = 25).
constexpr float kLooseCarValue = 100;
constexpr float kBanknoteValue = 12;
constexpr float kScissorsValuePerCar = 14;  // per car of the chain beyond five
// A goal is kept until another one is better by this much, so the car does not dither.
constexpr float kGoalStickiness = 15;

} // namespace

void Driver::newRound(std::uint64_t round) {
    m_round = round;
    m_readIndex = -1;
    m_arenaMapped = false;
    m_arena = ArenaMap();
    m_trail.reset();
    m_plannedAt = -1;
    m_steer = Steer::Straight;
    m_goal.reset();
    m_progress = -1;
    m_progressAt = 0;
}

void Driver::followPath(const RoundView& round) {
    const int size = round.pathSize();
    if (size == 0) return;
    auto take = [&](int slot) {
        const glm::vec2 p = round.pathAt(slot);
        // A car standing still is not stamped: its chain never reaches back to its start.
        const glm::vec2 last = m_trail.samples() > 0 ? m_trail.position(m_trail.samples() - 1) : p;
        const glm::vec2 d = p - last;
        m_trail.add(p, m_trail.samples() == 0 || d.x * d.x + d.y * d.y > 1e-8f);
    };
    const int cursor = round.pathCursor();
    if (m_readIndex < 0) {
        // Switched on in the middle of a round: the whole recorded path (the ring keeps more
        // than any chain reaches back), oldest first.
        for (int i = 0; i < size; ++i) take((cursor + i) % size);
    } else {
        for (int slot = m_readIndex; slot != cursor; slot = (slot + 1) % size) take(slot);
    }
    m_readIndex = cursor;
}

void Driver::mapArena(const RoundView& round) {
    m_arena = ArenaMap();
    for (const FloorArea& f : round.floors()) m_arena.addFloor(f.min, f.max);
    m_arena.finish();
    m_arenaMapped = true;
}

std::optional<Steer> Driver::drive(const RoundView& round) {
    if (round.round() != m_round) newRound(round.round());
    if (!round.hasCar()) return std::nullopt;
    followPath(round);
    if (!round.driving()) {
        if (m_steer == Steer::Straight) return std::nullopt;
        m_steer = Steer::Straight;
        return m_steer;
    }
    if (!m_arenaMapped) mapArena(round);
    // One plan per physics step: frames without a step keep the last choice.
    if (m_trail.samples() == m_plannedAt) return std::nullopt;
    m_plannedAt = m_trail.samples();

    const DriveModel model = round.carModel();
    const DriveState state = round.carState();
    DriveSituation situation;
    situation.arena = m_arena.hasFloor() ? &m_arena : nullptr;
    situation.chain = &m_trail;
    situation.sample = m_trail.samples();
    situation.spacing = std::max(1, round.chainSpacing());
    situation.chainLength = round.chainLength();
    // A goal that stays out of reach (wedged between holes, say) is worth a narrower margin.
    const int progress = round.progress();
    if (progress != m_progress) {
        m_progress = progress;
        m_progressAt = m_trail.samples();
    }
    situation.bold = m_trail.samples() - m_progressAt > kPatienceSteps;
    chooseTargets(round, model, state, situation);

    m_steer = m_planner.plan(model, state, situation);
    ++m_plans;
    if (!m_planner.lastPlanSafe()) ++m_unsafePlans;
    return m_steer;
}

void Driver::chooseTargets(const RoundView& round, const DriveModel& model, const DriveState& state,
                           DriveSituation& situation) {
    struct Candidate { std::uint64_t id; DriveTarget target; };
    std::vector<Candidate> candidates;
    // Scissors are worth it once the chain is long enough to get in the way.
    const float cutWorth = kScissorsValuePerCar * static_cast<float>(std::max(0, situation.chainLength - 5));
    for (const Pickup& p : round.pickups()) {
        DriveTarget t = p.box;
        switch (p.kind) {
        case Pickup::Kind::LooseCar: t.value = kLooseCarValue; t.chainChange = 1; break;
        case Pickup::Kind::Banknote: t.value = kBanknoteValue; t.chainChange = 0; break;
        case Pickup::Kind::Scissors:
            if (cutWorth <= 0) continue;
            t.value = cutWorth;
            t.chainChange = -round.scissorsCut();
            break;
        }
        candidates.push_back({p.id, t});
    }

    // The goal: the best worth for the time it takes, the current one unless another is clearly
    // better. It goes first; the others count when the car touches them on the way.
    const float timeCost = m_planner.settings().timeCost;
    std::size_t best = candidates.size();
    float bestWorth = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const DriveTarget& t = candidates[i].target;
        float worth = t.value - timeCost * DrivePlanner::eta(model, state, t.position);
        if (m_goal == candidates[i].id) worth += kGoalStickiness;
        if (best == candidates.size() || worth > bestWorth) {
            best = i;
            bestWorth = worth;
        }
    }
    m_goal.reset();
    if (best < candidates.size()) {
        m_goal = candidates[best].id;
        situation.targets.push_back(candidates[best].target);
    }
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (i != best) situation.targets.push_back(candidates[i].target);
}

} // namespace autopilot
