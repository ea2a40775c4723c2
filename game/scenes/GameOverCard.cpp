#include "game/scenes/GameOverCard.h"

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/presentation/Icons.h"
#include "game/presentation/RoundSummary.h"
#include "game/scenes/StatsScreens.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using glm::vec4;

namespace {
using ui::kInk;
using ui::kGold;
using ui::kGo;
using ui::kMuted;
constexpr vec4 kLabel{1, 1, 1, 0.75f};
constexpr vec4 kGoldDeep{0.86f, 0.56f, 0.06f, 1};
constexpr vec4 kRibbon{0.95f, 0.3f, 0.35f, 1};
} // namespace

void buildGameOverCard(engine::World& w, engine::SceneObject& over, GameCore& core, engine::SceneObject& always) {
    // From the top: the score, the money of the round and the best score on one line, so that
    // the replay buttons fit between them and "play again".
    ui::localised(ui::text(w, over, "t_score_label", "score", ui::kTop, {0, -190}, {360, 65}, 50, kLabel));
    core.t_final_score = &ui::text(w, over, "t_final_score", "0", ui::kTop, {0, -255}, {360, 165}, 165, kGold);

    // The money of the round: a coin and "+ N".
    auto& earned = ui::box(w, over, "grp_money_earned", ui::kTop, {0, -425}, {520, 90});
    auto& coin = ui::image(w, earned, "img_coin", ui::kLeft, {110, 0}, {76, 76}, kGold, 38);
    coin.setRaycastTarget(false);
    ui::image(w, coin.object(), "img_coin_inner", ui::kCentre, {0, 0}, {46, 46}, kGoldDeep, 23).setRaycastTarget(false);
    auto& money = ui::text(w, earned, "t_money_earned", "+ 0", ui::kLeft, {205, 0}, {260, 90}, 66, kInk,
                           engine::HAlign::Left);

    auto& bestLabel = ui::localised(ui::text(w, over, "t_best_label", "best score", ui::kTop, {-210, -525}, {400, 80},
                                             48, kLabel, engine::HAlign::Right));
    engine::TextStyle oneLine = bestLabel.style();
    oneLine.wrap = false; // a long label shrinks on its line beside the number
    bestLabel.setStyle(oneLine);
    core.t_best_label = &bestLabel;
    core.t_best_score = &ui::text(w, over, "t_best_score", "0", ui::kTop, {200, -525}, {380, 80}, 76, kInk,
                                  engine::HAlign::Left);

    ui::localised(ui::button(w, over, "btn_play_again", "play again", ui::kBottom, {0, 230}, {640, 170}, kGo,
                             [&core] { core.PlayAgain(); }, 72));
    ui::localised(ui::button(w, over, "btn_main_menu", "main menu", ui::kBottom, {0, 60}, {640, 140}, kMuted,
                             [&core] { core.GameBackToMain(); }, 56));

    // The ribbon across the card's top edge, tilted a little, with a star at each end.
    auto& ribbon = ui::image(w, over, "img_new_best", ui::kTop, {0, 60}, {640, 120}, kRibbon, 24);
    ribbon.setRaycastTarget(false);
    auto& ribbonRect = *ribbon.object().getComponent<engine::RectTransform>();
    ribbonRect.setPivot({0.5f, 0.5f});
    ribbonRect.setZRotation(-4);
    ui::localised(ui::text(w, ribbon.object(), "t_new_best", "new best!", ui::kCentre, {0, 0}, {400, 100}, 70, kInk));
    for (float side : {-1.0f, 1.0f}) {
        auto& star = ui::image(w, ribbon.object(), "img_star", ui::kCentre, {side * 262, 0}, {80, 80}, kGold);
        star.setSprite(icons::star());
        star.setRaycastTarget(false);
    }
    auto& anim = ribbon.object().addComponent<engine::Animator>();
    anim.setUnscaledTime(true);
    anim.addClip("go", engine::UiClip::scalePop(1.3f, 0.4f));

    buildGameOverSparkline(w, over);

    auto& summary = always.addComponent<RoundSummary>();
    summary.ribbon = &ribbon.object();
    summary.t_money_earned = &money;
}

} // namespace game::scenes
