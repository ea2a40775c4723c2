/*
 * Turns the parent's size into margins and stretches the object's own rect to fit inside them.
 */
#include "game/presentation/SafeFrame.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

glm::vec4 SafeFrame::insetsFor(glm::vec2 canvas) const {
    const float side = std::max(0.0f, (canvas.x - max_width) * 0.5f);
    // The width test keeps an empty canvas from dividing by zero. A 1080 x 2400 canvas has ratio
    // 2.22, so its insets are {0, 60, 0, 100}.
    const bool tall = canvas.x > 0 && canvas.y / canvas.x >= tall_aspect;
    return {side, tall ? gesture_inset : 0.0f, side, tall ? notch_inset : 0.0f};
}

void SafeFrame::Place() {
    auto* rect = object().getComponent<engine::RectTransform>();
    auto* parent = object().parent();
    if (!rect || !parent) return;
    const glm::vec4 in = insetsFor(engine::RectTransform::placementOf(*parent).rect.size());
    rect->stretch({in.x, in.y}, {in.z, in.w});
}

} // namespace game
