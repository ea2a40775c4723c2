#pragma once
// Where a player's finger would go to press a UI object: the centre of the first active UI
// object of a scene-object name, as long as nothing else lies on top of it there. The control
// channel's `press` and the autopilot both tap through this.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace engine {
class SceneObject;
class UiSystem;
class World;
}

namespace app {

struct UiTap {
    engine::SceneObject* object = nullptr;  // the object to press; null when there is none
    glm::vec2 at{0, 0};                     // its centre in window pixels
    std::string error;                      // empty when the tap can be made, else why not

    explicit operator bool() const { return error.empty(); }
};

// The tap for the named object: refused when no active UI object has that name, when its centre
// lies outside the window or is clipped out of its scroll list's view, or when the top-most hit
// there is neither the object nor one of its descendants (something covers it).
//
// The name may be a path: "NAME#K" is the K-th active UI object of that name (1-based, in
// hierarchy order), "A/B" the object named B inside the first active A; both combine
// ("item_shop_button#4/btn_buy").
UiTap findUiTap(engine::World& world, const engine::UiSystem& ui, std::string_view name);

// The mouse pointer (pointer 0) going down or up at a window pixel, as a tap sends it.
engine::PointerEvent tapEvent(engine::PointerEvent::Type type, glm::vec2 at);

} // namespace app
