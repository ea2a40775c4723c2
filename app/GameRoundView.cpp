/*
 * Turns live scene objects into the flat, two-dimensional values the autopilot plans with.
 * refresh() has to run before the queries: it keeps the cached player car in step with the loaded
 * scene, and the car, path and spacing queries read through that cache. Those queries dereference
 * the car unchecked, so callers ask hasCar() or driving() first. Floors, chain and pickups are not
 * cached; each call searches the world again.
 */
#include "app/GameRoundView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/Tile.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/FollowerController.h"
#include "game/vehicles/PlayerController.h"

namespace app {

namespace {

// Height is dropped and world z becomes the second coordinate, so a .y in the results of this code
// means world z.
glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

// The angle is in radians, zero along +z and growing towards +x: a forward vector of (1, 0, 0)
// gives atan2(1, 0), a quarter turn.
float headingOf(const engine::SceneObject& o) {
    const glm::vec3 f = o.forward();
    return std::atan2(f.x, f.z);
}

// Half extents (across, along) of a box collider on the ground.
glm::vec2 footprint(const engine::SceneObject& o, const engine::BoxCollider& box) {
    // A mirrored object has a negative scale, and fabs keeps its extents positive: size 2 at scale
    // -1.5 gives a half extent of 1.5.
    const glm::vec3 scale = o.localScale();
    return {0.5f * box.size().x * std::fabs(scale.x), 0.5f * box.size().z * std::fabs(scale.z)};
}

// The box a pickup is touched by: its trigger, or a small box at its origin without one.
autopilot::DriveTarget touchBox(const engine::SceneObject& o) {
    autopilot::DriveTarget t;
    t.heading = headingOf(o);
    t.position = ground(o.position());
    for (const auto* box : o.getComponents<engine::BoxCollider>()) {
        // Solid boxes are passed over and the first trigger decides. With no trigger, the origin
        // and the default halfSize of DriveTarget stand.
        if (!box->isTrigger()) continue;
        t.halfSize = footprint(o, *box);
        // The box centre is relative to the object, so it is turned by the object's rotation
        // before being added to its position.
        t.position = ground(o.position() + o.rotation() * box->centre());
        break;
    }
    return t;
}

} // namespace

void GameRoundView::refresh() {
    // The scene load count serves as the round's identity. m_round starts at the largest 64-bit
    // value, so the first refresh sees a new round. The old car is dropped here so that it cannot
    // be mistaken for the new scene's.
    if (m_world.sceneLoads() != m_round) {
        m_round = m_world.sceneLoads();
        m_player = {};
    }
    // The lookup is repeated on each refresh until a "Player" object with a controller turns up.
    if (!m_player) {
        engine::SceneObject* car = m_world.find("Player");
        m_player = car ? car->getComponent<game::PlayerController>() : nullptr;
    }
}

std::uint64_t GameRoundView::round() const { return m_round; }

bool GameRoundView::hasCar() const {
    const game::PlayerController* pc = m_player.get();
    return game::GameCore::instance && pc && pc->started();
}

bool GameRoundView::driving() const {
    const auto* core = game::GameCore::instance.get();
    const game::PlayerController* pc = m_player.get();
    // A time scale of zero, as in a pause, counts as not driving, and so does a car without
    // forward speed.
    return core && pc && !core->gameover && !pc->stopped && pc->current_forward_force > 0 &&
           m_world.time().timeScale() > 0;
}

autopilot::DriveModel GameRoundView::carModel() const {
    const game::PlayerController& pc = *m_player.get();
    autopilot::DriveModel model;
    model.speed = pc.current_forward_force;
    model.turnRate = pc.turn_speed;
    model.step = m_world.time().fixedDeltaTime();
    // Without a box collider the model keeps its default half size.
    if (const auto* box = pc.object().getComponent<engine::BoxCollider>()) model.halfSize = footprint(pc.object(), *box);
    return model;
}

autopilot::DriveState GameRoundView::carState() const {
    const engine::SceneObject& car = m_player.get()->object();
    return {ground(car.position()), headingOf(car)};
}

int GameRoundView::pathSize() const { return static_cast<int>(m_player.get()->follow_data.size()); }
int GameRoundView::pathCursor() const { return m_player.get()->index; }
// The slot is not range-checked; it must lie between 0 and pathSize() - 1.
glm::vec2 GameRoundView::pathAt(int slot) const {
    return ground(m_player.get()->follow_data[static_cast<std::size_t>(slot)].pos);
}

std::vector<autopilot::FloorArea> GameRoundView::floors() const {
    std::vector<autopilot::FloorArea> out;
    for (const game::Tile* tile : m_world.findComponents<game::Tile>()) {
        // The variant on show must carry a solid floor and nothing loose: a hole has no floor,
        // and loose pieces pushed into the chain would end the round.
        const engine::SceneObject* shown = nullptr;
        // Null entries are skipped, and if several variants are active the last one wins.
        for (const engine::SceneObject* v : tile->tiles)
            if (v && v->activeInHierarchy()) shown = v;
        if (!shown) continue;
        bool floor = false;
        // A box whose own object has a rigid body can move, so it does not count as floor.
        for (const auto* box : shown->getComponentsInChildren<engine::BoxCollider>())
            floor = floor || (!box->isTrigger() && !box->object().getComponent<engine::RigidBody>());
        if (!floor || !shown->getComponentsInChildren<engine::RigidBody>().empty()) continue;
        // The tile's position is a corner, not its centre: a tile at (4, 6) covers 2 to 4 across
        // and 6 to 8 along.
        const glm::vec2 corner = ground(tile->object().position());
        out.push_back({{corner.x - 2, corner.y}, {corner.x, corner.y + 2}});
    }
    return out;
}

int GameRoundView::chainLength() const {
    int length = 0;
    // The length is the highest queue position among following cars, not a count of them, and 0
    // when none follows.
    for (const game::FollowerController* fc : m_world.findComponents<game::FollowerController>())
        if (fc->follow) length = std::max(length, fc->pos_in_queue);
    return length;
}

// Integer division rounds down, so a last_fps of 61 gives 30.
int GameRoundView::chainSpacing() const { return m_player.get()->last_fps / 2; }

std::vector<autopilot::Pickup> GameRoundView::pickups() const {
    using Kind = autopilot::Pickup::Kind;
    std::vector<autopilot::Pickup> out;
    auto add = [&](const engine::SceneObject& o, Kind kind) { out.push_back({kind, o.id(), touchBox(o)}); };
    for (const game::FollowerController* fc : m_world.findComponents<game::FollowerController>())
        if (!fc->follow) add(fc->object(), Kind::LooseCar);
    for (const engine::SceneObject* note : m_world.findAllNamed("money")) add(*note, Kind::Banknote);
    for (const engine::SceneObject* s : m_world.findAllNamed("scissors")) add(*s, Kind::Scissors);
    return out;
}

int GameRoundView::scissorsCut() const {
    const auto* core = game::GameCore::instance.get();
    return core ? core->scissors_cut_amount : 0;
}

int GameRoundView::progress() const {
    const auto* core = game::GameCore::instance.get();
    // A single figure that moves when score, money or chain length does; 0 while there is no game
    // core.
    return core ? core->score + core->money + core->snake_length : 0;
}

} // namespace app
