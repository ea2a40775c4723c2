#pragma once
// Over the loose car: a bobbing arrow, turned flat towards the round's camera so that it reads
// as an arrow pointing down at the car, and a pulsing ring on the ground, so it never reads as a
// car of the chain; where a car joins the chain, a short burst. Hidden once the round is over.
// The colour-safe palette makes the ring white with a dark ring inside it (a target, brighter
// than anything else on the ground); reduced motion holds the arrow and the ring still and the
// burst keeps only its ring.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/presentation/LooseCarTracker.h"

namespace game {

class AccessibilitySettings;

class LooseCarMarker : public engine::Component {
public:
    // Designer values.
    float arrow_height = 2.3f;   // above the ground under the car
    float bob_height = 0.3f;
    float bob_rate = 1.6f;       // bobs a second
    float sway_degrees = 12.0f;  // the arrow rocks a little from side to side, facing the camera
    float ring_size = 2.2f;
    float burst_seconds = 0.45f;
    float burst_size = 3.4f;
    // The parts (children of the marker's object), set by the scene.
    engine::ObjectRef arrow, ring, burst;
    engine::ObjectRef ring_inner;           // the colour-safe target's dark ring, child of ring
    engine::ObjectRef burst_ring;           // child of burst
    std::vector<engine::ObjectRef> sparks;  // children of burst

    // Starts the burst at a point on the ground (also what an adoption does).
    void Burst(const glm::vec3& at);
    bool bursting() const { return m_burstLeft > 0; }

protected:
    void onStart() override;
    void update() override;

private:
    void Show(bool shown);
    void StepBurst(float dt);

    void ApplyPalette();

    LooseCarTracker m_tracker;
    void FaceTheCamera();
    glm::quat m_facing{1, 0, 0, 0};  // turns the arrow's face (-z) towards the camera
    bool m_faced = false;
    const AccessibilitySettings* m_settings = nullptr;
    std::uint32_t m_palette = 0;  // the settings' revision last applied
    glm::vec4 m_ringColour{1.0f};
    float m_clock = 0;
    float m_burstLeft = 0;
    bool m_shown = true;
};

} // namespace game
