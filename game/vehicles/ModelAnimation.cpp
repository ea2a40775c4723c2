#include "game/vehicles/ModelAnimation.h"

#include <cmath>

#include "engine/core/World.h"

namespace game {

void ModelAnimation::onStart() {
    for (auto& b : bobs)
        if (b.part) b.base = b.part->localPosition();
}

void ModelAnimation::update() {
    const float dt = world().time().deltaTime();
    m_time += dt;
    for (auto& s : spins)
        if (s.part) s.part->turn(s.axis, s.degreesPerSecond * dt);
    for (auto& b : bobs)
        if (b.part)
            b.part->setLocalPosition(b.base + glm::vec3(0, b.amplitude * std::sin(6.2831853f * b.hertz * m_time), 0));
}

} // namespace game
