#pragma once
// A flat shadow on the ground under its parent; it goes away once the parent has landed.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class ShadowQuad : public engine::Component {
public:
    engine::ObjectRef ground_transform;  // the object named "Plane"
    glm::vec3 pos{0.0f};

protected:
    void onStart() override;
    void update() override;
};

} // namespace game
