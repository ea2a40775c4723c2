#pragma once
// Shows the right one of the get-new-car button and the "to go" notice when the title screen
// comes up, from the money the controller has just loaded.
#include "engine/core/Component.h"

namespace game {

class GetNewCarNotice : public engine::Component {
protected:
    void onStart() override;
};

} // namespace game
