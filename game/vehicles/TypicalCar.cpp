#include "game/vehicles/TypicalCar.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/CrashParts.h"
#include "game/vehicles/ModelAnimation.h"

namespace game {

void TypicalCar::onStart() {
    guys.clear();
    for (auto* rb : object().getComponentsInChildren<engine::RigidBody>()) guys.emplace_back(&rb->object());
}

bool TypicalCar::onMessage(std::string_view name) {
    if (name != "OnCrash") return false;
    OnCrash();
    return true;
}

void TypicalCar::OnCrash() {
    for (auto& g : guys)
        if (g) ThrowPart(*g, object());
    if (auto* anim = object().getComponent<ModelAnimation>()) anim->setEnabled(false);
}

} // namespace game
