#pragma once
// What a game controller and the keyboard focus mean on the game's screens, beside what every
// screen gets from the UI's focus (arrows / d-pad move, Enter / south activates, east is back):
//   - while the car drives with nothing over it, the arrows and the controller steer, and the
//     focus steps aside;
//   - start pauses the round, and on the pause screen continues it;
//   - a controller pulled out during a round pauses it, so the car does not drive on unsteered;
//     so does the game losing the focus or going to the background (Input::focusLost).
// Sits on the controller's object (GameCore).
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class ControllerRules : public engine::Component {
public:
    engine::ObjectRef consent; // the consent question, which holds the round while it is up

protected:
    void update() override;
};

} // namespace game
