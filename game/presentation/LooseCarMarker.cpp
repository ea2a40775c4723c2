/*
 * Poses the marker of the car that LooseCarTracker reports, once per frame. The update puts the
 * marker's object on the ground under that car, then derives bob, sway and ring pulse from one
 * clock, so they stay in step. An adoption reported by the tracker starts a countdown that
 * StepBurst turns into ring and spark poses; it runs on after the car is gone or the round has
 * ended.
 */
#include "game/presentation/LooseCarMarker.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;

void setAlpha(engine::SceneObject& o, float alpha) {
    if (auto* r = o.getComponent<engine::MeshRenderer>()) r->colour.a = alpha;
}
// The colour-safe ring: white, the brightest thing on the ground.
constexpr glm::vec3 kSafeRing{1.0f, 1.0f, 1.0f};
} // namespace

void LooseCarMarker::onStart() {
    m_settings = &AccessibilitySettings::of(world());

    // Keeps the scene's own ring colour before ApplyPalette can paint over it; the ring returns to
    // it when the colour-safe palette is switched off.
    if (ring)
        if (auto* r = ring->getComponent<engine::MeshRenderer>()) m_ringColour = r->colour;
    ApplyPalette();
    // m_shown begins as true, so this call gets past Show's early return and really switches the
    // parts off.
    Show(false);
    if (burst) burst->setActive(false);
}

void LooseCarMarker::ApplyPalette() {
    m_palette = m_settings->revision();
    const bool safe = m_settings->colourSafe();
    if (ring)
        if (auto* r = ring->getComponent<engine::MeshRenderer>())
            r->colour = glm::vec4(safe ? kSafeRing : glm::vec3(m_ringColour), r->colour.a);
    if (ring_inner) ring_inner->setActive(safe);
}

void LooseCarMarker::Show(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (arrow) arrow->setActive(shown);
    if (ring) ring->setActive(shown);
}

void LooseCarMarker::FaceTheCamera() {
    // The round's camera never turns (it has turned to its view once it started): the arrow's
    // face is turned to it once.
    m_faced = true;
    if (const auto* camera = world().findComponent<engine::Camera>()) {
        const glm::vec3 from(0, 0, -1), to = -camera->object().forward();
        const glm::vec3 axis = glm::cross(from, to);
        // Parallel directions give a near-zero axis that cannot be normalized; m_facing then stays
        // the identity. The clamp keeps rounding from pushing the dot product outside acos's
        // range.
        if (glm::length(axis) > 1e-4f)
            m_facing = glm::angleAxis(std::acos(glm::clamp(glm::dot(from, to), -1.0f, 1.0f)), glm::normalize(axis));
    }
}

void LooseCarMarker::update() {
    auto& w = world();
    if (!m_faced) FaceTheCamera();
    const float dt = w.time().deltaTime();
    if (m_settings->revision() != m_palette) ApplyPalette();
    // Reduced motion: the clock stands, so the arrow neither bobs nor turns and the ring holds
    // its middle size.
    const bool still = m_settings->reducedMotion();
    if (!still) m_clock += dt;
    std::optional<glm::vec3> adopted;
    // Runs before the early return below, so an adoption that leaves no loose car still gets its
    // burst.
    auto* car = m_tracker.update(w, &adopted);
    if (adopted) Burst(*adopted);
    StepBurst(dt);

    const GameCore* core = GameCore::instance.get();
    const bool over = core && core->gameover;
    Show(car && !over);
    if (!car || over) return;
    const glm::vec3 at = car->position();
    object().setPosition({at.x, 0.0f, at.z});
    if (arrow) {
        const float bob = still ? 0.0f : std::sin(m_clock * bob_rate * kTwoPi) * bob_height;
        arrow->setLocalPosition({0, arrow_height + bob, 0});
        const float sway = still ? 0.0f : std::sin(m_clock * bob_rate * 0.5f * kTwoPi) * sway_degrees;
        arrow->setLocalRotation(m_facing * glm::angleAxis(glm::radians(sway), glm::vec3(0, 0, 1)));
    }
    if (ring) {
        // While moving, pulse runs between 0 and 1: with ring_size 2.2 the ring spans 1.98 to 2.42
        // and its alpha 0.55 to 0.95.
        const float pulse = still ? 1.0f : 0.5f + 0.5f * std::sin(m_clock * bob_rate * kTwoPi);
        const float size = ring_size * (0.9f + 0.2f * pulse);
        ring->setLocalScale({size, 1, size});
        setAlpha(*ring, 0.55f + 0.4f * pulse);
    }
}

void LooseCarMarker::Burst(const glm::vec3& at) {
    if (!burst) return;
    burst->setActive(true);
    burst->setPosition({at.x, 0.03f, at.z});
    m_burstLeft = burst_seconds;
    // A zero step poses the burst at t = 0 right away, replacing the pose an earlier burst left
    // behind.
    StepBurst(0);
}

void LooseCarMarker::StepBurst(float dt) {
    if (m_burstLeft <= 0 || !burst) return;
    m_burstLeft -= dt;
    if (m_burstLeft <= 0) {
        burst->setActive(false);
        return;
    }
    // t from 0 to 1; the ring widens fast, then slows, and fades as it goes.
    const float t = 1.0f - m_burstLeft / burst_seconds;
    // Halfway, t = 0.5 gives ease 0.75, so the ring is 3.4 * 0.825 = 2.805 wide in scale and half
    // faded.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    const float size = burst_size * (0.3f + 0.7f * ease);
    if (auto* flash = burst_ring.get()) {
        flash->setLocalScale({size, 1, size});
        setAlpha(*flash, 1.0f - t);
    }
    // Sparks fly out and up, then drop, fading, tumbling; with reduced motion only the ring shows.
    const bool sparksFly = !m_settings || !m_settings->reducedMotion();
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        auto* s = sparks[i].get();
        if (!s) continue;
        s->setActive(sparksFly);
        if (!sparksFly) continue;
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sparks.size());
        const float r = 0.5f + 1.6f * ease;
        // Height starts at 0.2, peaks near 0.7 at t = 0.46 and is back at 0 when t reaches 1.
        const float y = 0.2f + 2.2f * t - 2.4f * t * t;
        s->setLocalPosition({std::cos(a) * r, y, std::sin(a) * r});
        s->setLocalRotation(glm::angleAxis(a + t * 6.0f, glm::normalize(glm::vec3(1, 1, 0))));
        setAlpha(*s, 1.0f - t * t);
    }
}

} // namespace game
