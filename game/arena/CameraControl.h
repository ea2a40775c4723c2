#pragma once
// Follows a target over the ground at a fixed offset, looking at the ground under it.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class CameraControl : public engine::Component {
public:
    engine::ObjectRef target;                // designer
    glm::vec3 offset_pos{0.0f};             // designer: offset from the ground point under the target
    glm::vec3 pos{0.0f};                    // ground point under the target

protected:
    void onStart() override { Follow(); }
    void update() override { Follow(); }

private:
    void Follow();
};

} // namespace game
