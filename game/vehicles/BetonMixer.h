#pragma once
// Crash reaction of the concrete mixer: throws its loose parts; its drum turns all the time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class BetonMixer : public engine::Component {
public:
    engine::ObjectRef mixer;              // designer: the drum
    std::vector<engine::ObjectRef> guys;  // loose parts, collected before the first update

    void OnCrash();

protected:
    void onStart() override;
    void update() override;
    bool onMessage(std::string_view name) override;
};

} // namespace game
