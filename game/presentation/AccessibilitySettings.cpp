/*
 * Holds the on/off settings of a world and moves them between memory and the preference store.
 * Both load and set raise the revision after the values are in place, so a reader that remembers
 * the last revision it saw can tell when to refresh.
 */
#include "game/presentation/AccessibilitySettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"

namespace game {

const char* AccessibilitySettings::key(Setting s) {
    switch (s) {
    case Setting::LeftHanded: return "left_handed";
    case Setting::OneHand: return "one_hand";
    case Setting::ColourSafe: return "colour_safe";
    case Setting::ReducedMotion: return "reduced_motion";
    case Setting::NoGhost: return "no_ghost";
    }
    return "";
}

AccessibilitySettings& AccessibilitySettings::of(engine::World& world) { return world.perWorld<AccessibilitySettings>(); }

void AccessibilitySettings::load(const engine::PreferenceStore& prefs, engine::Log& log) {
    for (Setting s : kAll) {
        const char* k = key(s);
        bool on = false;
        if (prefs.hasKey(k)) {
            // An empty result means the stored value is not a number; a stored 2 is a number but
            // is refused too. Either way `on` stays false.
            const auto v = prefs.getInt(k);
            if (v && (*v == 0 || *v == 1))
                on = *v == 1;
            else
                log.warning(std::string("setting \"") + k + "\": the stored value " +
                            (v ? std::to_string(*v) : std::string("is not a number")) +
                            (v ? " is not 0 or 1" : "") + "; it counts as off");
        }
        m_on[index(s)] = on;
    }
    // Raised once for the whole load, even if no value changed.
    ++m_revision;
}

void AccessibilitySettings::set(Setting s, bool on, engine::PreferenceStore& prefs) {
    m_on[index(s)] = on;
    prefs.setInt(key(s), on ? 1 : 0);
    prefs.save();
    ++m_revision;
}

} // namespace game
