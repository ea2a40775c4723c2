#pragma once
// The sound-options panel: three toggles choose and store the sound mode; rolls in and out.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Animator.h"
#include "game/presentation/SteeringButtonToggle.h"

namespace game {

class SoundOptions : public engine::Component {
public:
    engine::Ref<SteeringButtonToggle> option1;  // "off"
    engine::Ref<SteeringButtonToggle> option2;  // "sfx_only"
    engine::Ref<SteeringButtonToggle> option3;  // "music"
    engine::Ref<engine::Animator> animator;     // on the panel's own object
    bool is_visible = false;

    void Option1() { Choose("off"); }
    void Option2() { Choose("sfx_only"); }
    void Option3() { Choose("music"); }
    // Rolls the panel in when hidden, out when shown.
    void RollIn();

protected:
    void onStart() override;

private:
    void Choose(const char* mode);
    void Press(SteeringButtonToggle* on);
};

} // namespace game
