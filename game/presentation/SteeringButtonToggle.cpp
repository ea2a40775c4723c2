/*
 * Keeps a button's pressed state and paints it on either an image or the first text found below
 * the object.
 */
#include "game/presentation/SteeringButtonToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"

namespace game {

void SteeringButtonToggle::Set(bool ison) {
    is_pressed = ison;
    Refresh();
}

void SteeringButtonToggle::Refresh() { Colour(is_pressed ? color_pressed : color_released); }

void SteeringButtonToggle::Colour(const glm::vec4& c) {
    if (images) {
        if (img) img->setColour(c);
        return;
    }
    auto texts = object().getComponentsInChildren<engine::UiText>();
    if (!texts.empty()) texts.front()->setColour(c);
}

// Pressing a pressed button releases it, which can leave the whole group released.
void SteeringButtonToggle::OnPointerDown() {
    is_pressed = !is_pressed;
    if (!is_pressed) {
        Colour(color_released);
        return;
    }
    Colour(color_pressed);
    // Set does not touch its own untoggle list, so buttons that list each other cannot recurse.
    for (auto& other : untoggle)
        if (other) other->Set(false);
}

} // namespace game
