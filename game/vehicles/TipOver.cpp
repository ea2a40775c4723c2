#include "game/vehicles/TipOver.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/Tile.h"
#include "game/vehicles/PlayerController.h"

namespace game {

void TipOver::onStart() {
    if (auto* car = object().parent()) m_car = car->getComponent<PlayerController>();
    if (!m_car) world().log().warning("TipOver on '" + object().name() + "' is not under the player's car");
    m_ridingPosition = object().localPosition();
    m_ridingRotation = object().localRotation();
}

TipOver::Ground TipOver::groundAt(const glm::vec3& p) {
    if (!m_squaresRead) {
        m_squaresRead = true;
        // The arena is laid out once per scene and never changes: read its tiles once. A tile
        // has floor when the variant it shows carries a solid, fixed box.
        for (const Tile* tile : world().findComponents<Tile>()) {
            bool floor = false;
            for (const engine::SceneObject* v : tile->tiles) {
                if (!v || !v->activeInHierarchy()) continue;
                for (const auto* box : v->getComponentsInChildren<engine::BoxCollider>())
                    floor = floor || (!box->isTrigger() && !box->object().getComponent<engine::RigidBody>());
            }
            // The tile's root is at a corner of its square (see the arena's layout).
            const glm::vec3 c = tile->object().position();
            m_squares.push_back({{c.x - 2, c.z}, {c.x, c.z + 2}, floor});
        }
    }
    if (m_squares.empty()) return Ground::Floor; // no arena to leave
    for (const Square& s : m_squares)
        if (p.x >= s.min.x && p.x <= s.max.x && p.z >= s.min.y && p.z <= s.max.y)
            return s.floor ? Ground::Floor : Ground::Hole;
    return Ground::None;
}

void TipOver::predictBody(const engine::SceneObject& car, float dt) {
    // The simulation moves the body after the components' step: work with where this step will
    // leave it (its velocity as set for the step plus gravity, its spin), or a spinning car
    // would swing its model by a step's turn. Off the floor nothing touches it, so that is
    // where it goes.
    m_bodyPosition = car.position();
    m_bodyRotation = car.rotation();
    const auto* rb = car.getComponent<engine::RigidBody>();
    if (!rb || rb->isKinematic()) return;
    glm::vec3 v = rb->velocity();
    if (rb->useGravity())
        if (const auto* physics = world().system<engine::PhysicsWorld>()) v += physics->gravity() * dt;
    m_bodyPosition += v * dt;
    const glm::vec3 w = rb->angularVelocity();
    if (const float rate = glm::length(w); rate > 1e-6f)
        m_bodyRotation = glm::normalize(glm::angleAxis(rate * dt, w / rate) * m_bodyRotation);
}

void TipOver::place(const glm::vec3& pos, const glm::quat& rot) {
    // From the world to the car's frame at the end of this step (the car is never scaled).
    const glm::quat back = glm::inverse(m_bodyRotation);
    object().setLocalPosition(back * (pos - m_bodyPosition));
    object().setLocalRotation(back * rot);
}

void TipOver::rest() {
    m_tipping = false;
    object().setLocalPosition(m_ridingPosition);
    object().setLocalRotation(m_ridingRotation);
    if (auto* s = shadow.get()) s->setActive(true);
}

void TipOver::fallAway(float dt) {
    m_fallVelocity.y -= gravity * dt;
    m_fallPosition += m_fallVelocity * dt;
    m_fallRotation = glm::angleAxis(glm::radians(fall_turn) * dt, m_axis) * m_fallRotation;
    if (m_fallPosition.y < m_edge.y - fall_depth) {
        object().setActive(false); // gone below; nothing of it shows any more
        return;
    }
    place(m_fallPosition, m_fallRotation);
}

void TipOver::physicsStep() {
    if (!m_car) return;
    const float dt = world().time().fixedDeltaTime();
    predictBody(m_car->object(), dt);
    const glm::vec3 c = m_bodyPosition;
    const glm::quat body = m_bodyRotation;
    const glm::vec3 riding = c + body * m_ridingPosition;

    if (!m_frozen && m_car->stopped) {
        if (!m_tipping) return; // crashed on the floor: nothing to show here
        m_frozen = true;
        if (!m_overHole) {
            // Off the border there is nothing under it: it goes on down, out of sight.
            m_fallingAway = true;
            m_fallPosition = object().position();
            m_fallRotation = object().rotation();
            const glm::vec3 along(-m_axis.z, 0, m_axis.x);
            m_fallVelocity = along * fall_drift - glm::vec3(0, gravity * m_time, 0);
        }
        // Over a hole, the crash throws the body up and spins it: the model keeps the drop it
        // had, and its pitch in the body's frame, so it flies from where it was seen.
        m_offset = object().position() - (object().parent()->position() +
                                          object().parent()->rotation() * m_ridingPosition);
        m_turn = object().localRotation() * glm::inverse(m_ridingRotation);
    }
    if (m_fallingAway) return fallAway(dt);
    if (m_frozen) return place(riding + m_offset, body * m_turn * m_ridingRotation);
    if (m_car->current_forward_force <= 0) return; // standing on the centre tile

    const Ground ground = groundAt(c);
    if (ground == Ground::Floor) {
        m_lastFloor = c;
        if (!m_tipping) return;
        // Floor again (a hole's corner cut): tip back at twice the pace.
        m_time = std::max(0.0f, m_time - 2 * dt);
        if (m_time == 0) return rest();
    } else if (!m_tipping) {
        m_tipping = true;
        m_time = 0;
        m_overHole = ground == Ground::Hole;
        // The edge lies between the last centre over floor and this one, at the floor's height.
        m_edge = (m_lastFloor + c) * 0.5f;
        m_edge.y = m_lastFloor.y;
        const glm::vec3 f = m_car->object().forward();
        m_axis = glm::length(glm::vec2(f.x, f.z)) > 1e-4f ? glm::normalize(glm::vec3(f.z, 0, -f.x)) : glm::vec3(1, 0, 0);
        if (auto* s = shadow.get()) s->setActive(false);
    } else {
        m_time += dt;
    }

    // Nose-down, easing in as a car does that tips over, and a drop under gravity. The car turns
    // about the edge while its tail is still over it; past that it flies on, turning about its tail.
    const float u = std::clamp(m_time / tip_seconds, 0.0f, 1.0f);
    const glm::quat turn = glm::angleAxis(glm::radians(max_pitch) * u * u * (3 - 2 * u), m_axis);
    const float drop = 0.5f * gravity * m_time * m_time;
    const glm::vec3 along(-m_axis.z, 0, m_axis.x);
    glm::vec3 pivot = c - along * std::clamp(glm::dot(c - m_edge, along), 0.0f, half_length);
    pivot.y = m_edge.y;
    glm::vec3 pos = pivot + turn * (riding - pivot) - glm::vec3(0, drop, 0);
    const glm::quat rot = turn * body * m_ridingRotation;
    if (m_overHole) {
        // A hole has a floor: the nose and the tail stay above it.
        const float reach = std::abs((rot * glm::vec3(0, 0, half_length)).y);
        pos.y = std::max(pos.y, m_edge.y - hole_depth + reach);
    }
    place(pos, rot);
}

} // namespace game
