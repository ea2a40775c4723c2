#pragma once
// Crash reaction of most car models: throws every loose part and freezes the model's animation.
#include "game/vehicles/CrashComponent.h"

namespace game {

class TypicalCar : public CrashComponent {
protected:
    // The loose parts are collected before the first update.
    void onStart() override { collectLooseParts(); }
    void afterCrash() override;
};

} // namespace game
