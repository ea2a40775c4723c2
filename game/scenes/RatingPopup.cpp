// The rating prompt of the game scene: a pop-up over every screen, closed when the scene loads.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/presentation/Rating.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using ui::kCard;
using ui::kGo;
using ui::kGold;
using ui::kInk;
using ui::kMuted;
using ui::kShade;

void buildRatingPopup(engine::World& w, engine::SceneObject& canvas) {
    auto& group = ui::panel(w, canvas, "grp_rate", kShade);
    // Top to bottom: title (up to two lines), stars, the two sentences, then the two buttons.
    auto& card = ui::image(w, group, "img_rate_card", ui::kCentre, {0, 0}, {940, 1120}, kCard, 60).object();
    ui::localised(ui::text(w, card, "t_rate_title", "please rate this game", ui::kTop, {0, -40}, {860, 200}, 84, kInk));
    ui::text(w, card, "t_rate_stars", "\u2605\u2605\u2605\u2605\u2605", ui::kTop, {0, -250}, {700, 120}, 110, kGold);
    ui::localised(ui::text(w, card, "t_rate_opinion", "Your opinion is important to me.", ui::kTop, {0, -385},
                           {860, 130}, 52, kInk));
    ui::localised(ui::text(w, card, "t_rate_question", "Would you give this game a rating?", ui::kTop, {0, -525},
                           {860, 130}, 52, kInk));

    auto& rating = w.createObject("Rating", &canvas).addComponent<Rating>();
    rating.grp_rate = &group;
    // Yes opens the store page; the prompt has done its work, so it goes away too.
    ui::localised(ui::button(w, card, "btn_rate_yes", "yes", ui::kBottom, {0, 230}, {600, 160}, kGo, [&rating] {
        rating.Rate();
        if (auto* g = rating.grp_rate.get()) g->setActive(false);
    }, 70));
    ui::localised(ui::button(w, card, "btn_rate_no", "no", ui::kBottom, {0, 50}, {600, 140}, kMuted,
                             [&rating] { rating.CloseDialog(); }, 60));
    // The back key answers "no", and only the prompt sees it.
    group.addComponent<BackKeyPopup>().close = [&rating] { rating.CloseDialog(); };
    group.setActive(false);
}

} // namespace game::scenes
