/*
 * Lets the player pick up a loose car, which then drives along the player's recorded path with a
 * delay. The first trigger contact with the player sets follow and fixes the car's place; from
 * then on each physics step copies one pose out of the player's ring buffer.
 */
#include "game/vehicles/FollowerController.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

void FollowerController::onStart() {
    follow = false;
    player = world().findComponent<PlayerController>();
    cars.clear();
    object().visit([&](const engine::SceneObject& o) {
        if (o.parent() == &object()) cars.emplace_back(const_cast<engine::SceneObject*>(&o));
    });
}

void FollowerController::SetCarModel() {
    for (auto& c : cars)
        if (c) c->setActive(false);
    if (cars.empty()) {
        world().log().warning("loose car without models");
        return;
    }
    auto& pick = cars[static_cast<std::size_t>(world().random().range(0, static_cast<int>(cars.size())))];
    if (pick) pick->setActive(true);
}

void FollowerController::onTriggerEnter(engine::SceneObject& other) {
    auto* core = GameCore::instance.get();
    if (!core) return;
    // Tested before the tag, so once the car follows, a contact with an object of any tag ends the
    // round.
    if (follow) {
        core->GameOver();
        return;
    }
    if (!other.hasTag("Player")) return;
    follow = true;
    pos_in_queue = core->snake_length + 1;
    core->AddScore();
    core->SpawnFollower();
}

void FollowerController::physicsStep() {
    if (!follow) return;
    auto* p = player.get();
    if (!p || p->follow_data.empty()) return;
    // Each place lags half a counting window of samples. With last_fps 50, place 3 reads 75
    // samples back; at index 10 that is -65, which wraps to 935 in a buffer of 1000.
    my_offset = pos_in_queue * (p->last_fps / 2);
    my_index = p->index - my_offset;
    if (my_index < 0) my_index += p->buffer_size;
    // Beyond the buffer even after one wrap: keep the current pose for this step.
    if (my_index < 0 || my_index >= static_cast<int>(p->follow_data.size())) return;
    const Coords1& s = p->follow_data[static_cast<std::size_t>(my_index)];
    object().setPosition(s.pos);
    object().setRotation(s.rot);
}

} // namespace game
