#pragma once
// An arrow at the screen's edge that points to the loose car while the camera does not show it.
// On a UI image; hidden while the car is in view, when there is none, and once the round is over.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/presentation/LooseCarTracker.h"

namespace engine { class Camera; }

namespace game {

class EdgeArrow : public engine::Component {
public:
    // Designer values, in canvas units: the distance of the arrow's centre from the screen's
    // sides, and from its top and bottom (which leaves the score and the buttons clear).
    float side_margin = 80;
    float top_margin = 300;
    float bottom_margin = 300;
    // The part of the screen (from the centre, 1 = the edge) in which the car counts as seen.
    float seen_within = 0.92f;

    bool showing() const { return m_showing; }

    // Where the arrow goes for a point seen at `ndc` (normalised device coordinates, y up) on a
    // screen of `size` pixels, `margins` pixels from its sides and (bottom, top) edges: on the
    // inset rectangle, along the line from the screen's centre. `degrees` gets its heading
    // (counter-clockwise from pointing right). Pixels with y down, as the window has them.
    static glm::vec2 edgePoint(glm::vec2 ndc, glm::vec2 size, glm::vec2 sideMargins, glm::vec2 bottomTop,
                               float& degrees);

protected:
    void onStart() override;
    void update() override;

private:
    void Show(bool shown);

    LooseCarTracker m_tracker;
    engine::Ref<engine::Camera> m_camera;
    float m_clock = 0;
    bool m_showing = true;
};

} // namespace game
