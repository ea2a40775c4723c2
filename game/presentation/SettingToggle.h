#pragma once
// A row of the settings screen that turns one accessibility setting on and off: a tap (or Enter
// on the focused row) flips it, stores it and shows the new state at once. The state shows by
// more than colour: the switch's knob moves to the right and shows a tick when on.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

class SettingToggle : public engine::Component {
public:
    // Set by the scene.
    AccessibilitySettings::Setting setting = AccessibilitySettings::Setting::LeftHanded;
    engine::Ref<engine::UiImage> track;   // the switch's pill: coloured when on
    engine::ObjectRef knob;               // slides from the left (off) to the right (on)
    engine::ObjectRef tick;               // inside the knob, shown when on
    float knob_off_x = 0, knob_on_x = 0;  // the knob's anchored x in each state

    bool on() const;
    // Bound to the button's click.
    void Flip();

protected:
    void onStart() override { Show(); }
    void onActivate() override { Show(); }
    void update() override;

private:
    void Show();
    std::uint32_t m_shown = 0;
};

} // namespace game
