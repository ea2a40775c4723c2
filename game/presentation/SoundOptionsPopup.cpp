/*
 * Adds a timed close, ticks and a mode icon to the sound-options panel. Chosen starts a countdown,
 * update runs it down and rolls the panel out, and Refresh brings hit blocking and the icon into
 * line with the panel and the global mode every frame.
 */
#include "game/presentation/SoundOptionsPopup.h"

#include "engine/core/World.h"
#include "engine/ui/UiGroup.h"
#include "game/flow/GlobalVars.h"
#include "game/presentation/Icons.h"

namespace game {

void SoundOptionsPopup::onStart() {
    for (auto& t : ticks)
        if (t) t->setActive(false);
    Refresh();
}

void SoundOptionsPopup::Chosen(int choice) {
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i]) ticks[i]->setActive(static_cast<int>(i) == choice);
    m_closeIn = confirm_seconds;
    Refresh();
}

void SoundOptionsPopup::Toggle() {
    m_closeIn = 0;
    if (auto* o = options.get()) o->RollIn();
    for (auto& t : ticks)
        if (t) t->setActive(false);
    Refresh();
}

void SoundOptionsPopup::update() {
    if (m_closeIn > 0) {
        // Unscaled time, so the countdown does not depend on the game's time scale.
        m_closeIn -= world().time().unscaledDeltaTime();
        if (m_closeIn <= 0) {
            m_closeIn = 0;
            // RollIn is a toggle: without the is_visible test, a panel already rolled out would
            // come back in.
            if (auto* o = options.get(); o && o->is_visible) o->RollIn();
        }
    }
    Refresh();
}

void SoundOptionsPopup::Refresh() {
    auto* o = options.get();
    if (!o) return;
    // Rolled out, the panel lets every tap through to what lies under it.
    auto* group = o->object().getComponent<engine::UiGroup>();
    if (!group) group = &o->object().addComponent<engine::UiGroup>();
    group->setBlocksRaycasts(o->is_visible);
    if (auto* icon = button_icon.get()) {
        const std::string& mode = GlobalVars::sounds;
        // A mode other than "off" or "music" gets the effects icon.
        icon->setSprite(mode == "off" ? icons::speakerOff() : mode == "music" ? icons::speakerMusic() : icons::speakerEffects());
    }
}

} // namespace game
