#pragma once
// A hex piece that keeps spinning about its vertical axis at a random rate.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/RigidBody.h"

namespace game {

class Hex : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;
    glm::vec3 eulerAngleVelocity{0.0f};  // radians per second, world space

protected:
    void onStart() override;
    void physicsStep() override;
};

} // namespace game
