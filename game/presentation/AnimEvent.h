#pragma once
// Relays the end of an animation to a designer-set list of operations: an animation's end
// event calls AnimEnd, which invokes AnimEndCallback in list order.
#include "engine/core/Component.h"
#include "engine/ui/EventList.h"

namespace game {

class AnimEvent : public engine::Component {
public:
    engine::EventList AnimEndCallback;

    void AnimEnd();
};

} // namespace game
