#include "game/daily/Ghost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/vehicles/PlayerController.h"

namespace game {

const ReplayPose* Ghost::pose() const {
    return m_frame >= 0 ? &track.poses[static_cast<std::size_t>(m_frame)] : nullptr;
}

void Ghost::onStart() {
    m_player = world().findComponent<PlayerController>();
    double t = 0;
    m_endTimes.reserve(track.size());
    for (std::size_t i = 0; i < track.size(); ++i) m_endTimes.push_back(t += i < track.seconds.size() ? track.seconds[i] : 0.0);
    m_parts.clear();
    for (auto* r : object().getComponentsInChildren<engine::MeshRenderer>(true))
        m_parts.push_back({r, glm::vec4(glm::mix(glm::vec3(r->colour), glm::vec3(kWash), kWashShare), 1.0f)});
    hide();
}

void Ghost::place(engine::SceneObject& o, const ReplayPose& p) {
    if (!o.activeSelf()) o.setActive(true);
    o.setPosition(p.position());
    o.setRotation(p.rotation());
}

void Ghost::hide() {
    m_frame = -1;
    if (car) car->setActive(false);
    for (auto& c : chain)
        if (c) c->setActive(false);
}

void Ghost::tint(double seconds) {
    const AccessibilitySettings& settings = AccessibilitySettings::of(world());
    const float alpha =
        settings.reducedMotion()
            ? kAlpha
            : kAlpha + kBreath * static_cast<float>(std::sin(seconds * (2 * 3.14159265358979323846 / kBreathSeconds)));
    if (m_tinted && alpha == m_alpha && settings.revision() == m_settingsRevision) return;
    m_tinted = true;
    m_alpha = alpha;
    m_settingsRevision = settings.revision();
    const bool plain = settings.colourSafe();
    for (Part& part : m_parts)
        if (engine::MeshRenderer* r = part.renderer.get()) r->colour = glm::vec4(glm::vec3(plain ? kColourSafe : part.colour), alpha);
}

void Ghost::physicsStep() {
    if (m_started) {
        engine::Component::physicsStep(); // nothing more to do in the fixed steps
        return;
    }
    const PlayerController* pc = m_player.get();
    m_started = pc && pc->current_forward_force > 0;
}

void Ghost::update() {
    if (m_ended || !m_started) return;
    if (world().time().deltaTime() <= 0) return; // paused frames were not recorded
    const std::size_t at = m_elapsed++;
    if (at >= track.size()) {
        // Its round ended in the frame before: gone for the rest of this one.
        m_ended = true;
        hide();
        return;
    }
    m_frame = static_cast<int>(at);
    const ReplayPose& p = track.poses[at];
    tint(m_endTimes[at]);
    if (car) place(*car, p);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if (!chain[k]) continue;
        // The k+1-th car of the chain is where the ghost's car was (k+1) half seconds before.
        const double when = m_endTimes[at] - kChainDelay * static_cast<double>(k + 1);
        const auto end = m_endTimes.begin() + static_cast<std::ptrdiff_t>(at);
        const auto it = std::upper_bound(m_endTimes.begin(), end, when);
        if (k + 1 > p.chain || it == m_endTimes.begin()) {
            if (chain[k]->activeSelf()) chain[k]->setActive(false);
            continue;
        }
        place(*chain[k], track.poses[static_cast<std::size_t>(it - m_endTimes.begin() - 1)]);
    }
}

} // namespace game
