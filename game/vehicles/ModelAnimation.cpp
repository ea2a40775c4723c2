/*
 * Moves a model's small parts each frame from poses captured at the start, and switches between
 * full and reduced motion while running. Bobs are computed from the captured base position, so
 * they do not drift, while spins add up frame by frame.
 */
#include "game/vehicles/ModelAnimation.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

void ModelAnimation::onStart() {
    m_settings = &AccessibilitySettings::of(world());
    for (auto& b : bobs)
        if (b.part) b.base = b.part->localPosition();
    for (auto& s : steady)
        if (s.part) {
            s.local = s.part->localRotation();
            s.world = s.part->rotation();
            s.localAt = s.part->localPosition();
            // The offset is kept in world axes, without the parent's rotation, so adding it to the
            // parent's position later holds the part beside a turning parent.
            s.offset = s.part->position() - (s.part->parent() ? s.part->parent()->position() : glm::vec3(0.0f));
        }
}

void ModelAnimation::update() {
    const float dt = world().time().deltaTime();
    m_time += dt;
    const bool still = m_settings && m_settings->reducedMotion();
    for (auto& s : spins)
        if (s.part && !(still && s.decorative)) s.part->turn(s.axis, s.degreesPerSecond * dt);
    // With amplitude 0.03 and 2 hertz, the part is 0.03 above its base at 0.125 s and back at it
    // at 0.25 s.
    for (auto& b : bobs)
        if (b.part)
            b.part->setLocalPosition(
                b.base + glm::vec3(0, still ? 0.0f : b.amplitude * std::sin(6.2831853f * b.hertz * m_time), 0));
    for (auto& s : steady)
        if (s.part) {
            if (still) {
                s.part->setRotation(s.world);
                if (auto* parent = s.part->parent()) s.part->setPosition(parent->position() + s.offset);
            } else if (m_still) {
                // Motion is back: it turns with its parent again.
                s.part->setLocalRotation(s.local);
                s.part->setLocalPosition(s.localAt);
            }
        }
    // Remembered for the next frame, so the local pose is restored once when motion returns and
    // not on every frame.
    m_still = still;
}

} // namespace game
