#pragma once
// Crash reaction of the troop transport: throws the soldiers the designer listed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class MilitaryTroopTransport : public engine::Component {
public:
    std::vector<engine::ObjectRef> guys;  // designer: the loose parts

    void OnCrash();

protected:
    bool onMessage(std::string_view name) override;
};

} // namespace game
