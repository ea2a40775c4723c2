#pragma once
// A riding car model's own small animation: parts that bob or spin (a siren's light, a fan).
// Disabling it freezes the model where it is.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class ModelAnimation : public engine::Component {
public:
    struct Spin { engine::ObjectRef part; glm::vec3 axis{0, 1, 0}; float degreesPerSecond = 180; };
    struct Bob { engine::ObjectRef part; float amplitude = 0.03f; float hertz = 2; glm::vec3 base{0.0f}; };
    std::vector<Spin> spins;
    std::vector<Bob> bobs;

protected:
    void onStart() override;
    void update() override;

private:
    float m_time = 0;
};

} // namespace game
