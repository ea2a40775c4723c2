/*
 * Builds the sound button on the title and the popup of three sound modes above it. The button
 * toggles the popup, which slides and fades through its animator. A click on a row sets the mode
 * in SoundOptions and then reports the row's index to SoundOptionsPopup, while the press goes to
 * the row's SteeringButtonToggle for its colour. The three toggles are linked to one another once
 * they have all been made.
 */
#include "game/scenes/SoundOptionsPanel.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/Icons.h"
#include "game/presentation/SoundOptions.h"
#include "game/presentation/SoundOptionsPopup.h"
#include "game/presentation/SteeringButtonToggle.h"
#include "game/scenes/TitleParts.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using glm::vec2;
using glm::vec4;

namespace {
using ui::kInk;
// Also the toggles' released colour, so a row starts out looking released.
constexpr vec4 kRow{0.22f, 0.27f, 0.45f, 1};
constexpr vec4 kRowChosen{0.18f, 0.74f, 0.36f, 1};
constexpr vec4 kButton{0.36f, 0.42f, 0.6f, 1};
constexpr vec2 kButtonSize{150, 120};
} // namespace

void buildSoundOptions(engine::World& w, SceneObject& start) {
    const vec2 buttonAt{-40, kTitleButtonRow};
    auto& button = ui::button(w, start, "btn_sound_options", "", ui::kBottomRight, buttonAt, kButtonSize, kButton, {});
    // Gets no sprite here; the popup receives the icon below as button_icon.
    auto& icon = ui::image(w, button.object(), "img_sound_mode", ui::kCentre, {0, 0}, {100, 100}, kInk);
    icon.setRaycastTarget(false);

    // The popup rests right above its button, its right edge on the button's.
    const vec2 size{520, 560};
    // Both are anchored at the bottom right, so adding the button's height, 120, and 24 more
    // leaves a gap of 24 between them.
    auto& panelImage = ui::image(w, start, "pnl_sound_options", ui::kBottomRight,
                                 buttonAt + vec2(0, kButtonSize.y + 24), size, ui::kCard, 44);
    auto& panel = panelImage.object();
    auto& rect = *panel.getComponent<engine::RectTransform>();
    auto& anim = panel.addComponent<engine::Animator>();
    anim.setUnscaledTime(true);
    // The position as laid out is the animator's base, and the slides start or end 80 units below
    // it.
    const vec2 rest = rect.anchoredPosition();
    const vec2 below{0, -80};
    anim.setBasePosition(rest);
    anim.addClip("in", engine::UiClip::slideIn(below, 0.22f));
    anim.addClip("in", engine::UiClip::fade(0, 1, 0.18f));
    anim.addClip("out", engine::UiClip::slideOut(below, 0.18f));
    anim.addClip("out", engine::UiClip::fade(1, 0, 0.18f));
    // Alpha alone hides the popup at the start; the object itself is left active.
    panel.getComponent<engine::UiGroup>()->setAlpha(0); // the fades' group: rolled out until the button is tapped
    auto& options = panel.addComponent<SoundOptions>();
    auto& popup = panel.addComponent<SoundOptionsPopup>();
    popup.options = &options;
    popup.button_icon = &icon;
    ui::localised(ui::text(w, panel, "t_sound_title", "sound", ui::kTop, {0, -30}, {440, 80}, 54, kInk));

    struct Choice { const char* name; const char* label; const engine::Sprite* icon; };
    const Choice choices[] = {{"btn_sound_off", "off", &icons::speakerOff()},
                              {"btn_sound_sfx", "effects", &icons::speakerEffects()},
                              {"btn_sound_music", "effects + music", &icons::speakerMusic()}};
    std::vector<SteeringButtonToggle*> made;
    for (int i = 0; i < 3; ++i) {
        const Choice& c = choices[i];
        // Tops at 130, 265 and 400 below the panel's top: 120 tall with 15 between, the last
        // ending at 520 of 560.
        auto& b = ui::button(w, panel, c.name, "", ui::kTop, {0, -130.0f - 135.0f * static_cast<float>(i)}, {460, 120},
                             kRow, {});
        auto& rowIcon = ui::image(w, b.object(), "img_icon", ui::kLeft, {20, 0}, {90, 90}, kInk);
        rowIcon.setSprite(*c.icon);
        rowIcon.setRaycastTarget(false);
        ui::localised(
            ui::text(w, b.object(), "t_label", c.label, ui::kLeft, {125, 0}, {260, 90}, 44, kInk, engine::HAlign::Left));
        auto& tick = ui::image(w, b.object(), "img_tick", ui::kRight, {-16, 0}, {70, 70}, kInk);
        tick.setSprite(icons::tick());
        tick.setRaycastTarget(false);
        // Added in row order, so a tick has the same index as the i given to Chosen.
        popup.ticks.emplace_back(&tick.object());

        auto& t = b.object().addComponent<SteeringButtonToggle>();
        t.img = b.object().getComponent<engine::UiImage>();
        t.color_pressed = kRowChosen;
        t.color_released = kRow;
        b.onPointerDown.add([&t] { t.OnPointerDown(); });
        // i is captured by value because the loop variable is gone by the time of a click; the two
        // components are captured by reference and must outlive the button's handler.
        b.onClick.add([&options, &popup, i] {
            if (i == 0) options.Option1();
            if (i == 1) options.Option2();
            if (i == 2) options.Option3();
            popup.Chosen(i);
        });
        made.push_back(&t);
    }
    // A second pass, since a row can only be linked to rows that exist. Each gets the other two
    // and never itself.
    for (auto* t : made)
        for (auto* other : made)
            if (other != t) t->untoggle.emplace_back(other);
    options.option1 = made[0];
    options.option2 = made[1];
    options.option3 = made[2];
    button.onClick.add([&popup] { popup.Toggle(); });
}

} // namespace game::scenes
