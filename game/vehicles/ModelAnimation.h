#pragma once
// A riding car model's own small animation: parts that bob or spin (a siren's light, a fan).
// Disabling it freezes the model where it is. With reduced motion on, the decorative spins and
// every bob stop (the bobbing parts rest where they started), and the parts it holds steady keep
// the world rotation they started with while their parent turns; a spin that carries a pickup's
// trigger is part of play and goes on.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class AccessibilitySettings;

class ModelAnimation : public engine::Component {
public:
    struct Spin {
        engine::ObjectRef part;
        glm::vec3 axis{0, 1, 0};
        float degreesPerSecond = 180;
        bool decorative = true;  // false: the part carries a collider, so its turning is part of play
    };
    struct Bob { engine::ObjectRef part; float amplitude = 0.03f; float hertz = 2; glm::vec3 base{0.0f}; };
    // A part whose parent turns in place (the scissors): held still in the world under reduced
    // motion, at the rotation and the place beside its parent that it started with.
    struct Steady {
        engine::ObjectRef part;
        glm::quat local{1, 0, 0, 0}, world{1, 0, 0, 0};
        glm::vec3 localAt{0.0f}, offset{0.0f};  // its local position; its world offset from the parent
    };
    std::vector<Spin> spins;
    std::vector<Bob> bobs;
    std::vector<Steady> steady;

protected:
    void onStart() override;
    void update() override;

private:
    float m_time = 0;
    const AccessibilitySettings* m_settings = nullptr;
    bool m_still = false;  // reduced motion was applied
};

} // namespace game
