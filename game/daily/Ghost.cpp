#include "game/daily/Ghost.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/vehicles/PlayerController.h"

namespace game {

const ReplayPose* Ghost::pose() const {
    return m_frame >= 0 ? &attempt.poses[static_cast<std::size_t>(m_frame)] : nullptr;
}

void Ghost::onStart() {
    double t = 0;
    m_endTimes.reserve(attempt.frames.size());
    for (const ReplayFrame& f : attempt.frames) m_endTimes.push_back(t += f.seconds);
    hide();
}

void Ghost::place(engine::SceneObject& o, const ReplayPose& p) {
    o.setActive(true);
    o.setPosition(p.position());
    o.setRotation(glm::angleAxis(glm::radians(p.headingDegrees()), glm::vec3(0, 1, 0)));
}

void Ghost::hide() {
    m_frame = -1;
    if (car) car->setActive(false);
    for (auto& c : chain)
        if (c) c->setActive(false);
}

void Ghost::update() {
    const GameCore* core = GameCore::instance.get();
    const PlayerController* pc = core && core->player ? core->player->getComponent<PlayerController>() : nullptr;
    if (!m_started) {
        // The attempt's frames from the one it set off in, as this round's car sets off.
        if (!pc || pc->current_forward_force <= 0) return;
        m_started = true;
    }
    if (world().time().deltaTime() <= 0) return; // paused frames were not recorded
    const std::size_t at = attempt.startFrame + static_cast<std::size_t>(m_elapsed++);
    if (at >= attempt.poses.size()) {
        hide();
        return;
    }
    m_frame = static_cast<int>(at);
    const ReplayPose& p = attempt.poses[at];
    if (car) place(*car, p);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        if (!chain[k]) continue;
        // The k+1-th car of the chain is where the ghost car was (k+1) half seconds before.
        const double when = m_endTimes[at] - kChainDelay * static_cast<double>(k + 1);
        const auto end = m_endTimes.begin() + static_cast<std::ptrdiff_t>(at);
        const auto it = std::upper_bound(m_endTimes.begin(), end, when);
        if (k + 1 > p.chain || it == m_endTimes.begin()) {
            chain[k]->setActive(false);
            continue;
        }
        place(*chain[k], attempt.poses[static_cast<std::size_t>(it - m_endTimes.begin() - 1)]);
    }
}

} // namespace game
