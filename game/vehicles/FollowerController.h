#pragma once
// A loose car that, once the player touches it, joins the chain and replays the player's path
// at its place; any contact of a car in the chain ends the round.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/vehicles/PlayerController.h"

namespace game {

class FollowerController : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    int pos_in_queue = 1;   // place in the chain, 1 right behind the player
    bool follow = false;    // adopted
    int my_offset = 0;      // delay in samples, last step
    int my_index = 0;       // slot read, last step
    std::vector<engine::ObjectRef> cars;  // the car's models (direct children)

    // Shows one of the models at random.
    void SetCarModel();

protected:
    void onStart() override;
    void physicsStep() override;
    void onTriggerEnter(engine::SceneObject& other) override;
};

} // namespace game
