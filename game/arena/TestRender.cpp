#include "game/arena/TestRender.h"

#include "engine/core/World.h"

namespace game {

void TestRender::onStart() {
    obs.clear();
    for (auto* o : world().findAllWithTag("Follower")) obs.emplace_back(o);
    timer = 1;
}

void TestRender::update() {
    if (timer > 0) {
        timer -= world().time().deltaTime();
        return;
    }
    timer = 1;
    if (i < static_cast<int>(obs.size())) {
        // A car removed since the start is skipped over: there is nothing left to move.
        if (auto* car = obs[static_cast<std::size_t>(i)].get()) car->setPosition(glm::vec3(0.0f));
        ++i;
    }
}

} // namespace game
