/*
 * Colours the rings of the chain and the marker under the player's car, and warns when the car is
 * about to run into its own tail. Members arrive through Add; each update then refreshes the
 * palette if the settings changed, places the marker, finds the nearest reachable member and
 * decides on the warning. Colour is the one place that gives a ring its resting look, so a change
 * of nearest member recolours just the two rings concerned. onStart must run before update, which
 * uses m_settings unchecked.
 */
#include "game/presentation/ChainLook.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/TipOver.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/ChainMember.h"
#include "game/presentation/SoundManager.h"
#include "game/vehicles/FollowerController.h"

namespace game {

namespace {
constexpr glm::vec4 kSafe{1, 1, 1, 1};
constexpr float kChainRing = 2.6f; // a chain ring's width, as the scene builds it

// Reaches the object and its direct children; renderers deeper in the tree keep their colour.
void tint(engine::SceneObject* o, glm::vec4 colour) {
    if (!o) return;
    if (auto* r = o->getComponent<engine::MeshRenderer>()) r->colour = colour;
    for (auto* child : o->children())
        if (auto* r = child->getComponent<engine::MeshRenderer>()) r->colour = colour;
}

// Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
float groundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
} // namespace

void ChainLook::onStart() {
    m_settings = &AccessibilitySettings::of(world());
    ApplyPalette();
}

void ChainLook::Add(ChainMember& member) {
    m_members.emplace_back(&member);
    Colour(member, false);
}

void ChainLook::ApplyPalette() {
    // Remembering the revision here keeps update from applying the same palette again every frame.
    m_palette = m_settings->revision();
    tint(marker.get(), m_settings->colourSafe() ? kSafe : accent);
    for (auto& m : m_members)
        if (auto* member = m.get()) Colour(*member, member == m_nearest.get());
}

void ChainLook::Colour(ChainMember& member, bool nearest) {
    auto* ring = member.ring.get();
    if (!ring) return;
    // Under the colour-safe palette the chain has its dashed rings: only the nearest shows.
    const bool safe = m_settings && m_settings->colourSafe();
    ring->setActive(nearest || !safe);
    glm::vec4 c = nearest ? (safe ? kSafe : warning) : accent;
    // The alpha of the chosen colour is replaced, so the transparency set in accent or warning has
    // no effect on rings.
    c.a = nearest ? 1.0f : chain_ring_alpha;
    tint(ring, c);
    // The nearest ring rests at 1.15 * 2.6 = 2.99. Setting the scale here also clears whatever
    // size a pulse had left on a ring that is no longer nearest.
    const float size = (nearest ? 1.15f : 1.0f) * kChainRing;
    ring->setLocalScale({size, 1, size});
}

void ChainLook::update() {
    if (m_settings->revision() != m_palette) ApplyPalette();
    const GameCore* core = GameCore::instance.get();
    const bool over = core && core->gameover;
    auto* car = player.get();
    // True only when the round's state has changed since the last pass, so the switching below is
    // not repeated each frame.
    if (over != !m_shown) {
        m_shown = !over;
        if (marker) marker->setActive(m_shown);
        for (auto& m : m_members)
            if (auto* member = m.get(); member && member->ring) member->ring->setActive(m_shown && member == m_nearest.get());
    }
    if (over || !car) return;

    const glm::vec3 at = car->position();
    const glm::vec3 forward = car->forward();
    // Gone over an edge, the car has no ground under it for the ring.
    if (!m_tipsRead) {
        // The components are collected once, on the first update that gets this far with a car.
        m_tipsRead = true;
        for (auto* tip : car->getComponentsInChildren<TipOver>()) m_tips.emplace_back(tip);
    }
    const bool overEdge = std::any_of(m_tips.begin(), m_tips.end(), [](const engine::Ref<TipOver>& t) {
        return t && t->isActiveAndEnabled() && t->tipping();
    });
    // The marker is in the wrong state exactly when its active flag equals overEdge, so setActive
    // is called only on a change.
    if (auto* mark = marker.get(); mark && mark->activeSelf() == overEdge) mark->setActive(!overEdge);
    if (auto* mark = marker.get()) {
        mark->setPosition({at.x, 0.03f, at.z});
        // Only the heading is kept, not pitch or roll: forward (0, 0, 1) gives 0 degrees and (1,
        // 0, 0) gives 90.
        mark->setRotation(glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0)));
    }

    // The nearest car of the tail the player's car could run into.
    std::erase_if(m_members, [](const engine::Ref<ChainMember>& m) { return !m; });
    ChainMember* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& m : m_members) {
        // Not null here, since dead references were erased just above.
        ChainMember* member = m.get();
        const FollowerController* fc = member->follower();
        if (!fc || fc->pos_in_queue < first_reachable) continue;
        const float d = groundDistance(member->object().position(), at);
        if (d < best) {
            best = d;
            nearest = member;
        }
    }
    if (nearest != m_nearest.get()) {
        if (auto* before = m_nearest.get()) Colour(*before, false);
        m_nearest = nearest;
        if (nearest) Colour(*nearest, true);
    }

    // About to touch it: the point a moment ahead of the car is at the tail car.
    const float dt = world().time().deltaTime();
    // With a look_ahead of 2, a tail car 3 straight ahead is 1 from the point. Without a reachable
    // member the distance is the largest float, which cannot warn.
    const float ahead = nearest ? groundDistance(nearest->object().position(), at + forward * look_ahead)
                                : std::numeric_limits<float>::max();
    // One approach gives one warning. It is armed again only when both the point ahead and the car
    // itself are farther than warn_again_beyond, so hovering around warn_within does not repeat
    // the sound.
    if (m_armed && ahead < warn_within) {
        m_armed = false;
        ++m_warnings;
        SoundManager::Play("snd_warn");
        if (!m_settings->reducedMotion()) m_pulse = pulse_seconds;
    } else if (!m_armed && std::min(ahead, best) > warn_again_beyond) {
        m_armed = true;
    }
    if (m_pulse > 0 && nearest && nearest->ring) {
        m_pulse = std::max(0.0f, m_pulse - dt);
        // t runs towards 1 as the pulse drains, and the sine takes the size factor from 1.15 up to
        // 1.65 halfway and back to 1.15, so the ring ends at the resting size Colour gives it.
        const float t = 1.0f - m_pulse / pulse_seconds;
        const float size = (1.15f + 0.5f * std::sin(t * 3.14159265f)) * kChainRing;
        nearest->ring->setLocalScale({size, 1, size});
    }
}

} // namespace game
