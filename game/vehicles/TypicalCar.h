#pragma once
// Crash reaction of most car models: throws every loose part and freezes the model's animation.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class TypicalCar : public engine::Component {
public:
    std::vector<engine::ObjectRef> guys;  // loose parts, collected before the first update

    void OnCrash();

protected:
    void onStart() override;
    bool onMessage(std::string_view name) override;
};

} // namespace game
