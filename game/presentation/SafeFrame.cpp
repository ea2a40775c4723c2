#include "game/presentation/SafeFrame.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace game {

glm::vec4 SafeFrame::insetsFor(glm::vec2 canvas) const {
    const float side = std::max(0.0f, (canvas.x - max_width) * 0.5f);
    // The width test keeps an empty canvas from dividing by zero. A 1080 x 2400 canvas has ratio
    // 2.22, so its insets are {0, 60, 0, 100}.
    const bool tall = canvas.x > 0 && canvas.y / canvas.x >= tall_aspect;
    return {side, tall ? gesture_inset : 0.0f, side, tall ? notch_inset : 0.0f};
}

glm::vec4 SafeFrame::insetsFor(glm::vec2 canvas, glm::vec4 device, glm::vec2 screen) const {
    const glm::vec4 own = insetsFor(canvas);
    if (screen.x <= 0 || screen.y <= 0) return own;
    // The canvas scales the screen evenly: one factor serves both axes.
    const float scale = canvas.y / screen.y;
    const glm::vec4 reported = glm::max(device, glm::vec4(0.0f)) * scale;
    // The side margins of a wide screen already keep the column clear of the sides.
    return glm::max(own, reported);
}

void SafeFrame::Place() {
    auto* rect = object().getComponent<engine::RectTransform>();
    auto* parent = object().parent();
    if (!rect || !parent) return;
    const auto& app = world().app();
    const glm::vec4 in = insetsFor(engine::RectTransform::placementOf(*parent).rect.size(), app.safeAreaInsets(),
                                   glm::vec2(app.screenSize()));
    rect->stretch({in.x, in.y}, {in.z, in.w});
}

} // namespace game
