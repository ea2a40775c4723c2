#include "game/vehicles/BetonMixer.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/CrashParts.h"

namespace game {

void BetonMixer::onStart() {
    guys.clear();
    for (auto* rb : object().getComponentsInChildren<engine::RigidBody>()) guys.emplace_back(&rb->object());
}

void BetonMixer::update() {
    if (mixer) mixer->turn(glm::vec3(0, 0, 1), 100.0f * world().time().deltaTime());
}

bool BetonMixer::onMessage(std::string_view name) {
    if (name != "OnCrash") return false;
    OnCrash();
    return true;
}

void BetonMixer::OnCrash() {
    for (auto& g : guys)
        if (g) ThrowPart(*g, object());
}

} // namespace game
