#pragma once
// Crash reaction of the concrete mixer: throws its loose parts; its drum turns all the time
// (but with reduced motion on).
#include "engine/core/ObjectRef.h"
#include "game/vehicles/CrashComponent.h"

namespace game {

class BetonMixer : public CrashComponent {
public:
    engine::ObjectRef mixer;  // designer: the drum

protected:
    // The loose parts are collected before the first update.
    void onStart() override { collectLooseParts(); }
    void update() override;
};

} // namespace game
