#pragma once
// How the round's camera frames what matters. After CameraControl on the camera, which puts it
// at its fixed offset above and behind the ground point under the car: each frame this moves
// the camera over the ground (and a little further back when needed) so that the car, the
// loose car and the nearest part of the chain's tail the car can reach stand in the clear part
// of the screen: inside it, above the steering buttons and below the counters. When they cannot
// all fit, it frames the car with the loose car, then the car with the tail, then the car
// alone, leaning towards the loose car (the edge arrow shows the way). At the crash it comes
// closer and centres the crash. The camera never turns; it eases from one framing to the next.
// Presentation only: the rules never read the camera.
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiPlacement.h"
#include "game/presentation/LooseCarTracker.h"

namespace engine {
class Camera;
}

namespace game {

class CameraControl;
class ChainLook;

class RoundFraming : public engine::Component {
public:
    // Designer values.
    float side_margin = 0.05f;       // of the screen's width, kept clear at each side
    float button_margin = 0.03f;     // of the screen's height, kept above the buttons' faces
    float max_pull = 1.3f;           // the furthest back, as a share of the camera's offset
    float pull_step = 0.1f;
    float ease_rate = 2.5f;          // per second: how fast the camera closes on a new framing
    float crash_pull = 0.78f;        // at the crash the camera comes this close
    float crash_ease_rate = 4.0f;
    float marker_height = 1.4f;      // the loose car's point to frame, above its ground point
    // Set by the scene: the steering buttons' faces and the round's counters, whose areas the
    // framing keeps clear, and the chain's look (its nearest tail car).
    std::vector<engine::ObjectRef> buttons;
    std::vector<engine::ObjectRef> counters;
    engine::Ref<ChainLook> chain;

    // A framing: the look point moved by `shift` over the ground (x, z) and the camera's
    // offset scaled by `pull`.
    struct Shot {
        glm::vec2 shift{0.0f};
        float pull = 1;
    };
    // The framing now, and whether it frames the crash.
    const Shot& shot() const { return m_shot; }
    bool framingCrash() const { return m_crash.has_value(); }

    // Where `point` shows in normalised device coordinates (y up) through a camera whose
    // view-projection is `viewProjection` when it stands at its `offset`, moved to `shot`;
    // far below the screen when the point is behind it.
    static glm::vec2 seen(const glm::mat4& viewProjection, const glm::vec3& offset, const Shot& shot,
                          const glm::vec3& point);
    // The smallest move of the look point from no move at all that brings every point into
    // `box` (normalised device coordinates) at this pull, or none when they do not fit.
    static std::optional<Shot> fit(const glm::mat4& viewProjection, const glm::vec3& offset, float pull,
                                   std::span<const glm::vec3> points, const engine::UiRect& box);
    // The same for a list written in place.
    static std::optional<Shot> fit(const glm::mat4& viewProjection, const glm::vec3& offset, float pull,
                                   const std::vector<glm::vec3>& points, const engine::UiRect& box) {
        return fit(viewProjection, offset, pull, std::span<const glm::vec3>(points), box);
    }
    // The clear part of the screen in normalised device coordinates, for a screen of `screen`
    // pixels with the buttons' and counters' areas in window pixels.
    static engine::UiRect clearBox(glm::vec2 screen, const std::vector<engine::UiRect>& buttons,
                                   const std::vector<engine::UiRect>& counters, float sideMargin, float buttonMargin);
    // The framing for the car (first) and the other points, tried in the order the header tells.
    Shot choose(const glm::mat4& viewProjection, const glm::vec3& offset, const glm::vec3& car,
                const std::optional<glm::vec3>& loose, const std::optional<glm::vec3>& tail,
                const engine::UiRect& box) const;

protected:
    void onStart() override;
    void update() override;

private:
    engine::Ref<CameraControl> m_control;
    engine::Ref<engine::Camera> m_camera;
    LooseCarTracker m_tracker;
    Shot m_shot;
    std::optional<glm::vec3> m_crash;   // where the round ended
    // The buttons' and counters' areas of this frame, kept so a frame allocates nothing.
    std::vector<engine::UiRect> m_faces, m_tops;
};

} // namespace game
