#pragma once
// A toggle button of a group: shows a pressed or released colour and, when pressed, releases
// the other members of its group.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiImage.h"

namespace game {

class SteeringButtonToggle : public engine::Component {
public:
    bool is_pressed = false;                                // designer: initial state
    std::vector<engine::Ref<SteeringButtonToggle>> untoggle; // released when this one is pressed
    glm::vec4 color_pressed{1, 1, 1, 1};
    glm::vec4 color_released{0.5f, 0.5f, 0.5f, 1};
    bool images = true;                                     // colour img (true) or the first text (false)
    engine::Ref<engine::UiImage> img;

    void Set(bool ison);
    // Bound to the button's pointer-down events.
    void OnPointerDown();

protected:
    void onStart() override { Refresh(); }

private:
    void Refresh();
    void Colour(const glm::vec4& c);
};

} // namespace game
