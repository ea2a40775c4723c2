#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/UiTap.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "game/arena/Tile.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/PlayerController.h"

namespace app {

namespace {

// What the autopilot taps, most urgent first: the consent question covers everything else.
constexpr const char* kScreenButtons[] = {"btn_consent_non_personalised", "btn_play_again", "btn_how_to_play",
                                          "btn_play"};
// While the car drives, the screens are looked at every this many frames.
constexpr std::uint64_t kDrivingLookFrames = 16;

// Worth of the pickups, in the planner's units (a second of driving costs timeCost = 25).
constexpr float kLooseCarValue = 100;
constexpr float kBanknoteValue = 12;
constexpr float kScissorsValuePerCar = 14;  // per car of the chain beyond five
// A goal is kept until another one is better by this much, so the car does not dither.
constexpr float kGoalStickiness = 15;

glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

float headingOf(const engine::SceneObject& o) {
    const glm::vec3 f = o.forward();
    return std::atan2(f.x, f.z);
}

// Half extents (across, along) of a box collider on the ground.
glm::vec2 footprint(const engine::SceneObject& o, const engine::BoxCollider& box) {
    const glm::vec3 scale = o.localScale();
    return {0.5f * box.size().x * std::fabs(scale.x), 0.5f * box.size().z * std::fabs(scale.z)};
}

// The box a pickup is touched by: its trigger, or a small box at its origin without one.
DriveTarget touchBox(const engine::SceneObject& o) {
    DriveTarget t;
    t.heading = headingOf(o);
    t.position = ground(o.position());
    for (const auto* box : o.getComponents<engine::BoxCollider>()) {
        if (!box->isTrigger()) continue;
        t.halfSize = footprint(o, *box);
        t.position = ground(o.position() + o.rotation() * box->centre());
        break;
    }
    return t;
}

} // namespace

void Autopilot::beforeFrame(engine::World& world, const engine::UiSystem* ui) {
    if (!m_enabled) {
        if (m_wasEnabled) letGo(world);
        m_wasEnabled = false;
        return;
    }
    m_wasEnabled = true;
    if (world.sceneLoads() != m_sceneLoads) {
        m_sceneLoads = world.sceneLoads();
        newRound();
    }
    drive(world);
    if (ui) tapScreens(world, *ui);
}

void Autopilot::newRound() {
    m_pointerDown = false; // a scene load ends every press
    m_waitingFor.clear();
    m_waitFrames = 0;
    m_player = {};
    m_readIndex = -1;
    m_arenaMapped = false;
    m_arena = ArenaMap();
    m_trail.reset();
    m_plannedAt = -1;
    m_steer = Steer::Straight;
    m_goal = {};
    m_progress = -1;
    m_progressAt = 0;
}

void Autopilot::letGo(engine::World& world) {
    if (auto* pc = m_player.get()) steer(*pc, Steer::Straight);
    if (m_pointerDown) world.input().queuePointer(tapEvent(engine::PointerEvent::Type::Up, m_pressAt));
    m_pointerDown = false;
    m_waitingFor.clear();
}

// ---------------------------------------------------------------- screens

void Autopilot::tapScreens(engine::World& world, const engine::UiSystem& ui) {
    // A tap is a press, one frame, and the release, as the control channel's `click`.
    if (m_pointerDown) {
        world.input().queuePointer(tapEvent(engine::PointerEvent::Type::Up, m_pressAt));
        m_pointerDown = false;
        return;
    }
    // While the car drives only the consent question can come up, and it need not be answered
    // at once: a look now and then will do.
    auto* core = game::GameCore::instance.get();
    auto* pc = m_player.get();
    const bool driving = core && pc && !core->gameover && pc->current_forward_force > 0;
    if (driving && world.time().frameCount() % kDrivingLookFrames != 0 && m_waitingFor.empty()) return;
    for (const char* name : kScreenButtons) {
        if (driving && std::string_view(name) != kScreenButtons[0]) break;
        const UiTap tap = findUiTap(world, ui, name);
        if (!tap) continue;
        if (m_waitingFor != name) {
            m_waitingFor = name;
            m_waitFrames = kSettleFrames;
        }
        if (m_waitFrames-- > 0) return;
        world.input().queuePointer(tapEvent(engine::PointerEvent::Type::Down, tap.at));
        m_pointerDown = true;
        m_pressAt = tap.at;
        m_waitingFor.clear();
        return;
    }
    m_waitingFor.clear();
}

// ---------------------------------------------------------------- driving

void Autopilot::steer(game::PlayerController& pc, Steer s) {
    pc.TurnLeft(s == Steer::Left);
    pc.TurnRight(s == Steer::Right);
    m_steer = s;
}

void Autopilot::followPath(const game::PlayerController& pc) {
    const int size = static_cast<int>(pc.follow_data.size());
    if (size == 0) return;
    auto take = [&](int slot) {
        const glm::vec2 p = ground(pc.follow_data[static_cast<std::size_t>(slot)].pos);
        // A car standing still is not stamped: its chain never reaches back to its start.
        const glm::vec2 last = m_trail.samples() > 0 ? m_trail.position(m_trail.samples() - 1) : p;
        const glm::vec2 d = p - last;
        m_trail.add(p, m_trail.samples() == 0 || d.x * d.x + d.y * d.y > 1e-8f);
    };
    if (m_readIndex < 0) {
        // Switched on in the middle of a round: the whole recorded path (the buffer keeps more
        // than any chain reaches back), oldest first.
        for (int i = 0; i < size; ++i) take((pc.index + i) % size);
    } else {
        for (int slot = m_readIndex; slot != pc.index; slot = (slot + 1) % size) take(slot);
    }
    m_readIndex = pc.index;
}

void Autopilot::mapArena(engine::World& world) {
    m_arena = ArenaMap();
    for (const game::Tile* tile : world.findComponents<game::Tile>()) {
        // The variant on show must carry a solid floor and nothing loose: a hole has no floor,
        // and loose pieces pushed into the chain would end the round.
        const engine::SceneObject* shown = nullptr;
        for (const engine::SceneObject* v : tile->tiles)
            if (v && v->activeInHierarchy()) shown = v;
        if (!shown) continue;
        bool floor = false;
        for (const auto* box : shown->getComponentsInChildren<engine::BoxCollider>())
            floor = floor || (!box->isTrigger() && !box->object().getComponent<engine::RigidBody>());
        if (!floor || !shown->getComponentsInChildren<engine::RigidBody>().empty()) continue;
        const glm::vec2 corner = ground(tile->object().position());
        m_arena.addFloor({corner.x - 2, corner.y}, {corner.x, corner.y + 2});
    }
    m_arena.finish();
    m_arenaMapped = true;
}

void Autopilot::drive(engine::World& world) {
    auto* core = game::GameCore::instance.get();
    if (!m_player) {
        engine::SceneObject* car = world.find("Player");
        m_player = car ? car->getComponent<game::PlayerController>() : nullptr;
    }
    game::PlayerController* pc = m_player.get();
    if (!core || !pc || !pc->started()) return;
    followPath(*pc);

    const bool driving = !core->gameover && !pc->stopped && pc->current_forward_force > 0 &&
                         world.time().timeScale() > 0;
    if (!driving) {
        if (m_steer != Steer::Straight) steer(*pc, Steer::Straight);
        return;
    }
    if (!m_arenaMapped) mapArena(world);
    // One plan per physics step: frames without a step keep the last choice.
    if (m_trail.samples() == m_plannedAt) return;
    m_plannedAt = m_trail.samples();

    const engine::SceneObject& car = pc->object();
    DriveModel model;
    model.speed = pc->current_forward_force;
    model.turnRate = pc->turn_speed;
    model.step = world.time().fixedDeltaTime();
    if (const auto* box = car.getComponent<engine::BoxCollider>()) model.halfSize = footprint(car, *box);
    const DriveState state{ground(car.position()), headingOf(car)};

    DriveSituation situation;
    situation.arena = m_arena.hasFloor() ? &m_arena : nullptr;
    situation.chain = &m_trail;
    situation.sample = m_trail.samples();
    situation.spacing = std::max(1, pc->last_fps / 2);
    // A goal that stays out of reach (wedged between holes, say) is worth a narrower margin.
    const int progress = core->score + core->money + core->snake_length;
    if (progress != m_progress) {
        m_progress = progress;
        m_progressAt = m_trail.samples();
    }
    situation.bold = m_trail.samples() - m_progressAt > kPatienceSteps;
    chooseTargets(world, *core, model, state, situation);

    const Steer s = m_planner.plan(model, state, situation);
    ++m_plans;
    if (!m_planner.lastPlanSafe()) ++m_unsafePlans;
    steer(*pc, s);
}

void Autopilot::chooseTargets(engine::World& world, const game::GameCore& core, const DriveModel& model,
                              const DriveState& state, DriveSituation& situation) {
    struct Candidate { engine::SceneObject* object; DriveTarget target; };
    std::vector<Candidate> candidates;
    auto consider = [&](engine::SceneObject& o, float value, int chainChange) {
        DriveTarget t = touchBox(o);
        t.value = value;
        t.chainChange = chainChange;
        candidates.push_back({&o, t});
    };
    for (game::FollowerController* fc : world.findComponents<game::FollowerController>()) {
        if (fc->follow)
            situation.chainLength = std::max(situation.chainLength, fc->pos_in_queue);
        else
            consider(fc->object(), kLooseCarValue, 1);
    }
    for (engine::SceneObject* note : world.findAllNamed("money")) consider(*note, kBanknoteValue, 0);
    // Scissors are worth it once the chain is long enough to get in the way.
    const float cutWorth = kScissorsValuePerCar * static_cast<float>(std::max(0, situation.chainLength - 5));
    if (cutWorth > 0)
        for (engine::SceneObject* s : world.findAllNamed("scissors")) consider(*s, cutWorth, -core.scissors_cut_amount);

    // The goal: the best worth for the time it takes, the current one unless another is clearly
    // better. It goes first; the others count when the car touches them on the way.
    const float timeCost = m_planner.settings().timeCost;
    std::size_t best = candidates.size();
    float bestWorth = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const DriveTarget& t = candidates[i].target;
        float worth = t.value - timeCost * DrivePlanner::eta(model, state, t.position);
        if (m_goal.get() == candidates[i].object) worth += kGoalStickiness;
        if (best == candidates.size() || worth > bestWorth) {
            best = i;
            bestWorth = worth;
        }
    }
    m_goal = best < candidates.size() ? candidates[best].object : nullptr;
    if (best < candidates.size()) situation.targets.push_back(candidates[best].target);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (i != best) situation.targets.push_back(candidates[i].target);
}

} // namespace app
