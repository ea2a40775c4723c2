#pragma once
// The scene's sun: light along its object's forward. Faces are lit
// colour * (ambient + colour * intensity * max(0, dot(normal, -direction))).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class DirectionalLight : public Component {
public:
    glm::vec3 colour{1.0f, 0.97f, 0.92f};
    float intensity = 0.8f;
    glm::vec3 ambient{0.45f, 0.47f, 0.52f};

    // Unit direction the light travels in (its object's forward).
    glm::vec3 direction() const;
};

} // namespace engine
