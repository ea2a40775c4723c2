/*
 * Restores the stored sound mode into GlobalVars::sounds and the three toggles at start, and
 * writes each later choice to both the global and the preferences.
 */
#include "game/presentation/SoundOptions.h"

#include "engine/core/World.h"
#include "game/flow/GlobalVars.h"

namespace game {

void SoundOptions::onStart() {
    animator = object().getComponent<engine::Animator>();
    GlobalVars::sounds = world().prefs().getString("sound_options", "music");
    // A reference to the global that Choose assigns; the else-if chain tests it no further once a
    // branch has run.
    const std::string& mode = GlobalVars::sounds;
    if (mode == "off") {
        Press(option1.get());
        Option1();
    } else if (mode == "sfx_only") {
        Press(option2.get());
        Option2();
    } else if (mode == "music") {
        Press(option3.get());
        Option3();
    }
    // Any other stored value changes no toggle and stores nothing.
}

void SoundOptions::Press(SteeringButtonToggle* on) {
    // Set changes one toggle only, so each has to be told its state.
    for (auto* t : {option1.get(), option2.get(), option3.get()})
        if (t) t->Set(t == on);
}

void SoundOptions::Choose(const char* mode) {
    GlobalVars::sounds = mode;
    world().prefs().setString("sound_options", mode);
    world().prefs().save();
}

void SoundOptions::RollIn() {
    if (!is_visible) {
        if (animator) animator->setTrigger("in");
        // Flips even without an animator.
        is_visible = true;
    } else {
        if (animator) animator->setTrigger("out");
        is_visible = false;
    }
}

} // namespace game
