#pragma once
// A flat shadow on the ground under its parent; it goes away once the parent has landed.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class ShadowQuad : public engine::Component {
public:
    engine::ObjectRef ground_transform;  // the object named "Plane"
    glm::vec3 pos{0.0f};

    // The turn about the vertical axis of a rotation: flat, with the same heading.
    static glm::quat flatHeading(const glm::quat& rotation);

protected:
    void onStart() override;
    void update() override;
};

} // namespace game
