/*
 * Turns the "OnCrash" message into a throw of the listed parts that still exist, then hands over
 * to the model's own afterCrash.
 */
#include "game/vehicles/CrashComponent.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/CrashParts.h"

namespace game {

void CrashComponent::OnCrash() {
    for (auto& g : guys)
        if (g) ThrowPart(*g, object());
    afterCrash();
}

void CrashComponent::collectLooseParts() {
    // Cleared first, so collecting again does not list a part twice.
    guys.clear();
    for (auto* rb : object().getComponentsInChildren<engine::RigidBody>()) guys.emplace_back(&rb->object());
}

bool CrashComponent::onMessage(std::string_view name) {
    if (name != "OnCrash") return false;
    OnCrash();
    return true;
}

} // namespace game
