#pragma once
// Where the two steering buttons stand, from the player's settings: one in each lower corner
// (the left-turn button on the left, or on the right when left-handed), or for one hand both side
// by side in one lower corner (the right, or the left when left-handed), small enough to share
// it and far enough apart that a thumb presses the one it means. Applied when the running
// screen shows and whenever a setting changes; the hint's "hold to turn" pointers follow.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class AccessibilitySettings;

struct SteeringSpot {
    glm::vec2 anchor;    // a lower corner of the running screen, which is also the pivot
    glm::vec2 position;  // from that corner
    glm::vec2 size;      // the hit area
    float face = 0;      // the round face's diameter inside it
};

// The hit area of the button turning right (turnsRight) or left, `bannerReserve` above the bottom.
SteeringSpot steeringSpot(bool turnsRight, bool leftHanded, bool oneHand, float bannerReserve);

// The round face stands this far above its hit area's bottom edge, centred across it: low,
// near the thumb, so the view above the buttons stays clear (the hit area is larger).
inline constexpr float kSteeringFaceLift = 40;
// How high the faces reach above the running screen's bottom edge, in canvas units.
float steeringFacesTop(bool oneHand, float bannerReserve);

class SteeringLayout : public engine::Component {
public:
    // Set by the scene.
    engine::ObjectRef turn_left, turn_right;   // the buttons; their round face is "img_steer_face"
    engine::ObjectRef hold_left, hold_right;   // the hint's pointers above them
    float banner_reserve = 0;

    // Places everything for the settings as they are now.
    void Apply();

protected:
    void onActivate() override { Apply(); }
    void update() override;

private:
    AccessibilitySettings* m_settings = nullptr;
    std::uint32_t m_applied = 0;
};

} // namespace game
