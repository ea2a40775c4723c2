#include "autopilot/DrivePlanner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "autopilot/ArenaMap.h"
#include "autopilot/ChainTrail.h"

namespace autopilot {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kFailed = -1e9;
// Costs per physics step spent near the chain, or near the floor's end (at its worst).
constexpr double kNearChainCost = 0.35;
constexpr double kNearFloorCost = 0.6;

float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

} // namespace

// What stays the same over one plan.
struct DrivePlanner::Sim {
    const DriveSituation* situation;
    DriveModel model;
    float move;          // distance per step
    float cosTurn, sinTurn;
    float floorHit, floorNear;
    int segmentSteps;
    int segments;
    // The positions of the way being tried, by step (0: now). The chain follows the car along
    // it too, so a long way can run into its own beginning.
    std::vector<glm::vec2>* path;

    // One physics step: the car moves along its heading, then the turn applies.
    void advance(Steer s, float& x, float& z, float& fx, float& fz) const {
        x += fx * move;
        z += fz * move;
        if (s == Steer::Straight) return;
        // Right turns the heading clockwise seen from above: +z towards +x.
        const float sn = s == Steer::Right ? sinTurn : -sinTurn;
        const float nx = fx * cosTurn + fz * sn;
        const float nz = fz * cosTurn - fx * sn;
        fx = nx;
        fz = nz;
    }
    // Whether the car at (x, z) at `step` steps from now has crashed; adds the closeness costs.
    bool crashed(float x, float z, int step, int chainLength, double* score) const {
        const DriveSituation& s = *situation;
        std::vector<glm::vec2>& way = *path;
        if (static_cast<int>(way.size()) <= step) way.resize(static_cast<std::size_t>(step) + 1);
        way[static_cast<std::size_t>(step)] = {x, z};
        // The chain over the way planned so far (every third step is close enough).
        const int newest = step - s.spacing;
        const int oldest = std::max(0, step - chainLength * s.spacing - ChainTrail::kTail);
        constexpr float hit2 = ChainTrail::kHit * ChainTrail::kHit;
        const glm::vec2* points = way.data();
        for (int i = newest; i >= oldest && chainLength > 0; i -= 3) {
            const float dx = points[i].x - x, dz = points[i].y - z;
            if (dx * dx + dz * dz < hit2) return true;
        }
        if (s.arena) {
            const float c = s.arena->clearance({x, z});
            if (c < floorHit) return true;
            if (score && c < floorNear) *score -= kNearFloorCost * (floorNear - c) / (floorNear - floorHit);
        }
        if (s.chain) {
            const auto near = s.chain->closeness({x, z}, s.sample + step, chainLength, s.spacing);
            if (near == ChainTrail::Closeness::Hit) return true;
            if (score && near == ChainTrail::Closeness::Near) *score -= kNearChainCost;
        }
        return false;
    }
};

float DrivePlanner::eta(const DriveModel& model, const DriveState& car, glm::vec2 point) {
    const glm::vec2 d = point - car.position;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (dist < 1e-4f) return 0;
    const float speed = std::max(model.speed, 0.1f);
    const float rate = std::max(model.turnRate, 0.1f);
    const float turn = wrapAngle(std::atan2(d.x, d.y) - car.heading);
    float t = std::fabs(turn) / rate + dist / speed;
    // A point inside the turning circle on its side cannot be reached by turning towards it:
    // the car has to swing out first.
    const float r = speed / rate;
    const glm::vec2 f{std::sin(car.heading), std::cos(car.heading)};
    const glm::vec2 right{f.y, -f.x};
    const glm::vec2 centre = car.position + (turn >= 0 ? right : -right) * r;
    const glm::vec2 e = point - centre;
    if (e.x * e.x + e.y * e.y < r * r) t += kPi * r / speed;
    return t;
}

bool DrivePlanner::touches(const DriveModel& model, glm::vec2 at, glm::vec2 forward, const DriveTarget& target) {
    // Separating axes of two rectangles: the car's and the target's own two axes.
    const glm::vec2 d = target.position - at;
    const float reachMax = glm::length(model.halfSize) + glm::length(target.halfSize);
    if (d.x * d.x + d.y * d.y > reachMax * reachMax) return false;
    const glm::vec2 carAlong = forward, carAcross{forward.y, -forward.x};
    const glm::vec2 tAlong{std::sin(target.heading), std::cos(target.heading)};
    const glm::vec2 tAcross{tAlong.y, -tAlong.x};
    for (const glm::vec2& axis : {carAlong, carAcross, tAlong, tAcross}) {
        const float car = model.halfSize.y * std::fabs(glm::dot(carAlong, axis)) +
                          model.halfSize.x * std::fabs(glm::dot(carAcross, axis));
        const float t = target.halfSize.y * std::fabs(glm::dot(tAlong, axis)) +
                        target.halfSize.x * std::fabs(glm::dot(tAcross, axis));
        if (std::fabs(glm::dot(d, axis)) > car + t) return false;
    }
    return true;
}

void DrivePlanner::search(const Sim& sim, int depth, Choices choices, float x0, float z0, float fx0, float fz0,
                          int step0, int chain0, unsigned reached0, double score0) {
    const DriveSituation& s = *sim.situation;
    const double perStep = static_cast<double>(m_settings.timeCost) * sim.model.step;
    for (Steer action : {Steer::Straight, Steer::Left, Steer::Right}) {
        choices[static_cast<std::size_t>(depth)] = action;
        float x = x0, z = z0, fx = fx0, fz = fz0;
        int step = step0, chain = chain0;
        unsigned reached = reached0;
        double score = score0;
        bool failed = false;
        for (int k = 0; k < sim.segmentSteps && !failed; ++k) {
            sim.advance(action, x, z, fx, fz);
            ++step;
            for (std::size_t t = 0; t < s.targets.size() && t < 32; ++t) {
                const unsigned bit = 1u << t;
                if (reached & bit) continue;
                if (!touches(sim.model, {x, z}, {fx, fz}, s.targets[t])) continue;
                const DriveTarget& target = s.targets[t];
                reached |= bit;
                // Sooner is better; the goal's time counts, the others are a bonus on the way.
                score += target.value - (t == 0 ? perStep * step : 0.0);
                chain = std::max(0, chain + target.chainChange);
            }
            failed = sim.crashed(x, z, step, chain, &score);
        }
        if (failed) {
            m_leaves.push_back({kFailed + step, choices, x, z, fx, fz, step, chain, true});
            continue;
        }
        if (depth + 1 < sim.segments) {
            search(sim, depth + 1, choices, x, z, fx, fz, step, chain, reached, score);
            continue;
        }
        // Not yet at the goal: what reaching it would still take from here.
        if (!s.targets.empty() && !(reached & 1u)) {
            const DriveState end{{x, z}, std::atan2(fx, fz)};
            const double t = step * sim.model.step + eta(sim.model, end, s.targets[0].position);
            score += s.targets[0].value - m_settings.timeCost * t;
        }
        m_leaves.push_back({score, choices, x, z, fx, fz, step, chain, false});
    }
}

void DrivePlanner::retrace(const Sim& sim, const Leaf& leaf, glm::vec2 start, glm::vec2 forward) {
    float x = start.x, z = start.y, fx = forward.x, fz = forward.y;
    m_path.assign(1, start);
    for (int d = 0; d < sim.segments; ++d)
        for (int k = 0; k < sim.segmentSteps; ++k) {
            sim.advance(leaf.choices[static_cast<std::size_t>(d)], x, z, fx, fz);
            m_path.push_back({x, z});
        }
}

bool DrivePlanner::escapes(const Sim& sim, int depth, float x0, float z0, float fx0, float fz0, int step0,
                           int chain) const {
    for (Steer action : {Steer::Straight, Steer::Left, Steer::Right}) {
        float x = x0, z = z0, fx = fx0, fz = fz0;
        int step = step0;
        bool failed = false;
        for (int k = 0; k < m_settings.escapeSteps && !failed; ++k) {
            sim.advance(action, x, z, fx, fz);
            failed = sim.crashed(x, z, ++step, chain, nullptr);
        }
        if (failed) continue;
        if (depth + 1 >= m_settings.escapeSegments) return true;
        if (escapes(sim, depth + 1, x, z, fx, fz, step, chain)) return true;
    }
    return false;
}

Steer DrivePlanner::plan(const DriveModel& model, const DriveState& car, const DriveSituation& situation) {
    Sim sim;
    sim.situation = &situation;
    sim.model = model;
    sim.move = model.speed * model.step;
    sim.cosTurn = std::cos(model.turnRate * model.step);
    sim.sinTurn = std::sin(model.turnRate * model.step);
    sim.floorHit = situation.bold ? std::min(m_settings.floorHit, m_settings.boldFloorHit) : m_settings.floorHit;
    sim.floorNear = m_settings.floorNear;
    sim.segmentSteps = std::max(1, m_settings.segmentSteps);
    sim.segments = std::clamp(m_settings.segments, 1, kMaxSegments);
    m_path.assign(1, car.position);
    sim.path = &m_path;

    m_leaves.clear();
    const glm::vec2 forward{std::sin(car.heading), std::cos(car.heading)};
    search(sim, 0, Choices{}, car.position.x, car.position.y, forward.x, forward.y, 0, situation.chainLength, 0, 0.0);

    // Best first; the first that leaves a way out wins. Ties keep the search order (straight,
    // left, right), so the choice never depends on the sort's whims.
    std::stable_sort(m_leaves.begin(), m_leaves.end(), [](const Leaf& a, const Leaf& b) { return a.score > b.score; });
    int checked = 0;
    for (const Leaf& leaf : m_leaves) {
        if (leaf.failed || checked++ >= m_settings.escapeChecks) break;
        retrace(sim, leaf, car.position, forward);
        if (escapes(sim, 0, leaf.x, leaf.z, leaf.fx, leaf.fz, leaf.step, leaf.chainLength)) {
            m_lastSafe = true;
            return leaf.choices[0];
        }
    }
    // No way out found: the best plan there is (the longest survival if every one crashes).
    m_lastSafe = false;
    return m_leaves.empty() ? Steer::Straight : m_leaves.front().choices[0];
}

} // namespace autopilot
