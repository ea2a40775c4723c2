#pragma once
// How the chain reads in a round: a ring with a heading mark on the ground under the player's
// car (the chain's accent colour; white under the colour-safe palette, where the chain has its
// own dashed marks), a fainter ring of the same colour under every car of the chain, so that
// none of them looks loose, and the ring of the tail car nearest the player's car in the
// warning colour; the car's own ring is hidden while it goes over an edge. When the car is
// about to run into that car, a short warning: two beeps and, unless motion is reduced, a pulse
// of its ring. Hidden once the round is over. Presentation only: it reads the cars and moves
// nothing of theirs.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class AccessibilitySettings;
class ChainMember;
class TipOver;

class ChainLook : public engine::Component {
public:
    // Designer values.
    glm::vec4 accent{0.25f, 0.85f, 1.0f, 1};         // yours: the player's car and its chain
    glm::vec4 warning{1.0f, 0.28f, 0.2f, 1};          // the tail car to keep clear of
    float chain_ring_alpha = 0.7f;
    int first_reachable = 3;      // places 1 and 2 follow too closely behind to be run into
    float look_ahead = 1.2f;      // units ahead of the car where a contact is foreseen
    float warn_within = 1.5f;     // from that point to a tail car's middle
    float warn_again_beyond = 3.0f;
    float pulse_seconds = 0.45f;
    // Set by the scene.
    engine::ObjectRef player;          // the player's car
    engine::ObjectRef marker;          // the ring and heading mark, laid on the ground under it

    void Add(ChainMember& member);
    // The chain car marked as nearest (null when the chain has none past first_reachable), and
    // how many warnings have sounded this round.
    const ChainMember* nearest() const { return m_nearest.get(); }
    int warnings() const { return m_warnings; }

protected:
    void onStart() override;
    void update() override;

private:
    void Colour(ChainMember& member, bool nearest);
    void ApplyPalette();

    std::vector<engine::Ref<ChainMember>> m_members;
    std::vector<engine::Ref<TipOver>> m_tips;   // the car's models' (read at the first update)
    bool m_tipsRead = false;
    engine::Ref<ChainMember> m_nearest;
    const AccessibilitySettings* m_settings = nullptr;
    std::uint32_t m_palette = 0;
    float m_pulse = 0;
    int m_warnings = 0;
    bool m_armed = true;
    bool m_shown = true;
};

} // namespace game
