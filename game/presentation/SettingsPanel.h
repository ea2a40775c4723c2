#pragma once
// The settings screen over the title: opened by the title's settings button, closed by its back
// button or the back key (the controller's east button, through the screen's BackKeyPopup),
// which returns to the title.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class SettingsPanel : public engine::Component {
public:
    // Set by the scene.
    engine::ObjectRef pnl_settings, pnl_start;

    void Open();
    void Close();
    bool shown() const;
};

} // namespace game
