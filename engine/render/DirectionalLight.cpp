/*
 * Normalises the object's forward into the light's direction; a zero-length forward gives straight
 * down instead.
 */
#include "engine/render/DirectionalLight.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

glm::vec3 DirectionalLight::direction() const {
    const glm::vec3 f = object().forward();
    const float len = glm::length(f);
    return len > 0 ? f / len : glm::vec3(0, -1, 0);
}

} // namespace engine
