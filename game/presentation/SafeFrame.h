#pragma once
// The part of the screen the game's screens are laid out in: a portrait column centred in the
// canvas (a landscape window shows the portrait layout in the middle, the scene filling the
// sides), kept clear of a tall phone's notch at the top and its gesture bar at the bottom.
// On a RectTransform directly under the canvas; refreshed every frame, so resizing the window
// lays the screens out again.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace game {

class SafeFrame : public engine::Component {
public:
    // Designer values, in canvas units.
    float max_width = 1080;     // the column's widest
    float tall_aspect = 1.95f;  // height / width from which the screen counts as a tall phone (9:20 is 2.22)
    float notch_inset = 100;    // kept clear at the top of a tall phone
    float gesture_inset = 60;   // kept clear at the bottom of a tall phone

    // Insets (left, bottom, right, top) of the frame in a canvas of this size.
    glm::vec4 insetsFor(glm::vec2 canvasSize) const;
    // The same, kept clear of at least what the device reports for itself (Application::
    // safeAreaInsets, in pixels of a screen of `screenSize`).
    glm::vec4 insetsFor(glm::vec2 canvasSize, glm::vec4 devicePixels, glm::vec2 screenSize) const;

protected:
    void onStart() override { Place(); }
    void update() override { Place(); }

private:
    void Place();
};

} // namespace game
