// The language scene: the game's languages, each named in its own language, the current one
// marked; a choice is stored and the game scene loads again in that language.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GlobalVars.h"
#include "game/presentation/GameLanguage.h"
#include "game/presentation/MyLocale.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using ui::kGo;
using ui::kInk;
using ui::kMuted;

namespace {

struct Choice {
    const char* name;   // what the button passes to SetLanguage, and its object's suffix
    const char* label;  // the language's own name for itself
};

constexpr Choice kChoices[] = {
    {"English", "English"}, {"Polish", "Polski"},   {"German", "Deutsch"},  {"Russian", "Русский"},
    {"Chinese", "中文"},     {"Korean", "한국어"},   {"Japanese", "日本語"}, {"Spanish", "Español"},
    {"French", "Français"},  {"Italian", "Italiano"},
};

} // namespace

void buildLanguage(engine::World& w) {
    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& screen = ui::panel(w, canvas, "pnl_language", {0.09f, 0.11f, 0.22f, 1});
    ui::image(w, screen, "img_language_band", ui::kTop, {0, 0}, {1080, 330}, {0.04f, 0.06f, 0.15f, 0.6f});
    ui::localised(ui::text(w, screen, "t_language_title", "language", ui::kTop, {0, -110}, {960, 160}, 110, kInk));

    auto& controller = w.createObject("GameLanguage").addComponent<GameLanguage>();
    // The current language is the button whose name selects the same table (English: none).
    const std::string_view current = MyLocale::TableName(GlobalVars::language);

    constexpr float kRowStep = 200;
    for (int i = 0; i < static_cast<int>(std::size(kChoices)); ++i) {
        const Choice& c = kChoices[i];
        const bool isCurrent = MyLocale::TableName(c.name) == current;
        const glm::vec2 at{i % 2 == 0 ? -250.0f : 250.0f, 400 - kRowStep * static_cast<float>(i / 2)};
        const std::string lang = c.name;
        ui::button(w, screen, std::string("btn_lang_") + c.name, c.label, ui::kCentre, at + glm::vec2(0, -20),
                   {460, 160}, isCurrent ? kGo : kMuted, [&controller, lang] { controller.SetLanguage(lang); }, 64);
    }
    ui::localised(ui::button(w, screen, "btn_lang_back", "back", ui::kBottom, {0, 110}, {520, 150}, ui::kBack,
                             [&controller] { controller.Back(); }, 64));
}

} // namespace game::scenes
