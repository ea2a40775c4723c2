/*
 * Builds the settings screen and the cog that opens it. buildSettings loads the stored settings,
 * then makes a modal card whose parent carries the SettingsPanel, and fills it with one row per
 * entry of a table. A click on a row goes to its SettingToggle, which is handed the switch parts
 * and the knob's two end positions. Opening and closing go through the panel, and the screen
 * starts hidden.
 */
#include "game/scenes/SettingsScreen.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/Icons.h"
#include "game/presentation/SettingToggle.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/presentation/SettingsPanel.h"
#include "game/scenes/ProgressScreens.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using glm::vec2;
using glm::vec4;
using Setting = AccessibilitySettings::Setting;

namespace {

constexpr vec4 kRow{0.22f, 0.27f, 0.45f, 1};
constexpr vec4 kSoft{1, 1, 1, 0.78f};
constexpr vec2 kCardSize{940, 1832};
constexpr vec2 kRowSize{860, 210};
constexpr float kRowsTop = 225;   // below the card's top edge
// Rows are 210 tall, so this step leaves 22 between them. The fifth starts at 225 + 4 * 232 = 1153
// and ends at 1363; the back button's top is at 1832 - 60 - 140 = 1632, which leaves 269 for the
// rest of the card.
constexpr float kRowStep = 232;
constexpr vec2 kTrack{150, 84};
constexpr float kKnob = 68;

struct Row { const char* name; Setting setting; const char* label; const char* about; };
constexpr Row kRows[] = {
    {"tgl_left_handed", Setting::LeftHanded, "left-handed", "the steering buttons change sides"},
    {"tgl_one_hand", Setting::OneHand, "one hand", "both steering buttons on one side"},
    {"tgl_colour_safe", Setting::ColourSafe, "colour-safe palette", "shapes and contrast, not just colour"},
    {"tgl_reduced_motion", Setting::ReducedMotion, "reduced motion", "no spinning or shaking"},
    {"tgl_no_ghost", Setting::NoGhost, "no ghost", "the daily run without your best attempt"},
};

// The button is made with no label and no click handler: two texts of its own replace the label,
// and the handler has to wait for the toggle added to the same object.
engine::Button& buildRow(engine::World& w, SceneObject& card, const Row& row, float top) {
    auto& b = ui::button(w, card, row.name, "", ui::kTop, {0, -top}, kRowSize, kRow, {});
    auto& o = b.object();
    // 860 - 150 - 100 = 610: the texts start at 40 and end at 650, 24 short of the switch, whose
    // left edge is at 860 - 36 - 150 = 674.
    constexpr float textWidth = kRowSize.x - kTrack.x - 100;
    // One line each, shrunk rather than broken, so every row reads the same way in every language.
    for (auto* t : {&ui::text(w, o, "t_label", row.label, ui::kTopLeft, {40, -28}, {textWidth, 84}, 54, ui::kInk,
                              engine::HAlign::Left),
                    &ui::text(w, o, "t_about", row.about, ui::kTopLeft, {40, -120}, {textWidth, 64}, 34, kSoft,
                              engine::HAlign::Left)}) {
        engine::TextStyle style = t->style();
        style.wrap = false;
        t->setStyle(style);
        ui::localised(*t);
    }

    // The switch: a pill with a knob that slides right and shows a tick when on.
    auto& track = ui::image(w, o, "img_switch", ui::kRight, {-36, 0}, kTrack, {1, 1, 1, 1}, kTrack.y * 0.5f);
    track.setRaycastTarget(false);
    // (84 - 68) / 2 = 8, the gap round the knob at rest. Switched on, its left edge is at 150 - 68
    // - 8 = 74, which leaves the same 8 at the right end.
    const float inset = (kTrack.y - kKnob) * 0.5f;
    auto& knob = ui::image(w, track.object(), "img_switch_knob", ui::kLeft, {inset, 0}, {kKnob, kKnob}, ui::kInk,
                           kKnob * 0.5f);
    knob.setRaycastTarget(false);
    auto& tick = ui::image(w, knob.object(), "img_switch_tick", ui::kCentre, {0, 0}, {50, 50}, ui::kGo);
    tick.setSprite(icons::tick());
    tick.setRaycastTarget(false);

    auto& toggle = o.addComponent<SettingToggle>();
    toggle.setting = row.setting;
    toggle.track = &track;
    toggle.knob = &knob.object();
    toggle.tick = &tick.object();
    toggle.knob_off_x = inset;
    toggle.knob_on_x = kTrack.x - kKnob - inset;
    b.onClick.add([&toggle] { toggle.Flip(); });
    return b;
}

} // namespace

void buildSettings(engine::World& w, SceneObject& window, GameCore& core) {
    // Comes before the check below, so the settings are loaded even when there is no title screen
    // to put the cog on.
    AccessibilitySettings::of(w).load(w.prefs(), w.log());
    SceneObject* start = core.pnl_start.get();
    if (!start) return;

    auto& card = ui::modal(w, window, "pnl_settings", "settings", kCardSize, true);
    // The card's parent is what gets shown and hidden, card included, so the panel and the back
    // key handler go on it.
    SceneObject& screen = *card.parent();
    auto& panel = screen.addComponent<SettingsPanel>();
    panel.pnl_settings = &screen;
    panel.pnl_start = start;
    screen.addComponent<BackKeyPopup>().close = [&panel] { panel.Close(); };
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        auto& row = buildRow(w, card, kRows[i], kRowsTop + kRowStep * static_cast<float>(i));
        if (i == 0) row.setFocusPreferred(true); // the focus starts on the first setting
    }
    ui::localised(ui::button(w, card, "btn_settings_back", "back", ui::kBottom, {0, 60}, {500, 140}, ui::kBack,
                             [&panel] { panel.Close(); }, 60));
    buildProgressTransfer(w, window, card);
    screen.setActive(false);

    // Beside the language button at the top left.
    auto& open = ui::button(w, *start, "btn_settings", "", ui::kTopLeft, {340, -55}, {120, 100}, ui::kMuted,
                            [&panel] { panel.Open(); });
    auto& cog = ui::image(w, open.object(), "img_settings", ui::kCentre, {0, 0}, {76, 76}, ui::kInk);
    cog.setSprite(icons::gear());
    cog.setRaycastTarget(false);
}

} // namespace game::scenes
