/*
 * Shows one accessibility setting as a switch and flips it on request. The shared settings object
 * holds the truth; this row remembers only the revision it last drew, so a change made elsewhere
 * is picked up by update.
 */
#include "game/presentation/SettingToggle.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr glm::vec4 kTrackOn{0.18f, 0.74f, 0.36f, 1};
constexpr glm::vec4 kTrackOff{0.05f, 0.07f, 0.16f, 0.6f};
} // namespace

bool SettingToggle::on() const { return AccessibilitySettings::of(world()).get(setting); }

void SettingToggle::Flip() {
    auto& settings = AccessibilitySettings::of(world());
    const bool now = !settings.get(setting);
    settings.set(setting, now, world().prefs());
    world().log().info(std::string("setting \"") + AccessibilitySettings::key(setting) + "\": " + (now ? "on" : "off"));
    // Drawn at once rather than in the next update.
    Show();
}

void SettingToggle::update() {
    if (AccessibilitySettings::of(world()).revision() != m_shown) Show();
}

void SettingToggle::Show() {
    const auto& settings = AccessibilitySettings::of(world());
    // Recorded before drawing, so update stays idle until the revision differs again.
    m_shown = settings.revision();
    const bool isOn = settings.get(setting);
    if (auto* t = track.get()) t->setColour(isOn ? kTrackOn : kTrackOff);
    if (auto* k = knob.get())
        if (auto* rect = k->getComponent<engine::RectTransform>()) rect->setAnchoredPosition({isOn ? knob_on_x : knob_off_x, 0});
    if (auto* t = tick.get()) t->setActive(isOn);
}

} // namespace game
