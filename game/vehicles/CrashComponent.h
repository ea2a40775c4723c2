#pragma once
// What the crash components of the car models share: on the "OnCrash" message the loose parts
// in `guys` are thrown off the model (CrashParts.h); each model's own reaction follows.
// TypicalCar and BetonMixer collect their loose parts before the first update; the troop
// transport's designer lists them.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class CrashComponent : public engine::Component {
public:
    std::vector<engine::ObjectRef> guys;  // the loose parts

    // Throws every loose part that still exists, then the model's own reaction.
    void OnCrash();

protected:
    // The model's own reaction after its parts were thrown.
    virtual void afterCrash() {}
    // guys becomes every object with a rigid body in the model's tree.
    void collectLooseParts();
    bool onMessage(std::string_view name) override;
};

} // namespace game
