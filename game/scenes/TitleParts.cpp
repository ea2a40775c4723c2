#include "game/scenes/TitleParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/presentation/LiveValue.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using engine::World;
using glm::vec4;

namespace {
constexpr vec4 kDock{0.06f, 0.08f, 0.19f, 0.96f};
constexpr vec4 kPill{0.04f, 0.06f, 0.15f, 0.7f};
constexpr vec4 kGoldDeep{0.86f, 0.56f, 0.06f, 1};
constexpr vec4 kCarCard{0.93f, 0.95f, 1.0f, 1};
constexpr vec4 kStage{0.78f, 0.83f, 0.94f, 1};
constexpr vec4 kBarBack{1, 1, 1, 0.18f};
constexpr vec4 kSoft{1, 1, 1, 0.75f};
constexpr vec4 kDaily{0.55f, 0.3f, 0.9f, 1};
} // namespace

void buildTitleLogo(World& w, SceneObject& start) {
    // Every layer is the same text in the same box, moved by a few units: copies on a circle
    // around the centre grow the letters by the circle's radius with round corners, which is
    // how the outlines and the heavier white are drawn (by the UI's own text, so every
    // language's font takes part). Inner layers are drawn last.
    constexpr glm::vec2 kBox{940, 220};
    constexpr float kSize = 170;
    constexpr vec4 kNavy{0.05f, 0.08f, 0.24f, 1};
    constexpr vec4 kOrange{1.0f, 0.55f, 0.12f, 1};
    struct Ring { const char* name; float radius; int copies; glm::vec2 shift; vec4 colour; };
    const Ring rings[] = {
        {"t_title_drop", 17, 20, {0, -14}, kNavy},   // the drop: the navy outline moved down
        {"t_title_outline", 17, 24, {0, 0}, kNavy},
        {"t_title_rim", 9, 16, {0, 0}, kOrange},
        {"t_title_heavy", 3, 8, {0, 0}, ui::kInk},  // the white a little heavier than the face
    };
    auto& logo = ui::box(w, start, "grp_title_logo", ui::kTop, {0, -170}, kBox);
    auto layer = [&](const std::string& name, glm::vec2 at, vec4 colour) -> engine::UiText& {
        auto& t = ui::localised(ui::text(w, logo, name, "QUORVANE", ui::kCentre, at, kBox, kSize, colour));
        t.setRaycastTarget(false);
        return t;
    };
    for (const Ring& ring : rings)
        for (int i = 0; i < ring.copies; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(ring.copies);
            layer(ring.name, ring.shift + ring.radius * glm::vec2(std::cos(a), std::sin(a)), ring.colour);
        }
    layer("t_title", {0, 0}, ui::kInk);
}

void buildSideFades(World& w, SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    float height, vec4 colour, float corner) {
    constexpr float kColumn = 1080;
    constexpr int kSteps = 32;
    constexpr float kStep = 14;  // 448 units of fade on each side, in steps too fine to see
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < kSteps; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) / kSteps;
            vec4 c = colour;
            c.a *= 1 - t * t * (3 - 2 * t);  // smoothstep: no edge where the fade starts or ends
            // The first strip reaches back over the band's rounded corner.
            const float inner = i == 0 ? corner : 0;
            const float width = kStep + inner;
            const float centre = kColumn / 2 + static_cast<float>(i) * kStep + kStep / 2 - inner / 2;
            ui::image(w, parent, name, anchor, position + glm::vec2(side * centre, 0), {width, height}, c)
                .setRaycastTarget(false);
        }
}

void buildTitleDock(World& w, SceneObject& start) {
    // It runs on below the frame to the window's bottom edge (past a tall phone's gesture bar).
    constexpr float below = 200;
    buildSideFades(w, start, "img_title_dock_fade", ui::kBottom, {0, -below}, kTitleDockTop + below, kDock, 48);
    auto& dock = ui::image(w, start, "img_title_dock", ui::kBottom, {0, -below}, {1080, kTitleDockTop + below}, kDock, 48);
    dock.setRaycastTarget(false);
    // Square at the bottom: a second plain band covers the lower rounded corners.
    ui::image(w, start, "img_title_dock_foot", ui::kBottom, {0, -below}, {1080, kTitleDockTop + below - 60}, kDock)
        .setRaycastTarget(false);
}

void buildMoneyCounter(World& w, SceneObject& start, GameCore& core) {
    auto& pill = ui::image(w, start, "img_money_pill", ui::kTopRight, {-30, -50}, {330, 110}, kPill, 55);
    pill.setRaycastTarget(false);
    auto& coin = ui::image(w, pill.object(), "img_money", ui::kLeft, {14, 0}, {84, 84}, ui::kGold, 42);
    coin.setRaycastTarget(false);
    coin.object().getComponent<engine::RectTransform>()->setPivot({0.5f, 0.5f});
    coin.object().getComponent<engine::RectTransform>()->setAnchoredPosition({56, 0});
    auto& pop = coin.object().addComponent<engine::Animator>();
    pop.addClip("go", engine::UiClip::scalePop(1.35f, 0.3f));
    core.money_coin_pop = &pop;
    ui::image(w, coin.object(), "img_money_inner", ui::kCentre, {0, 0}, {50, 50}, kGoldDeep, 25).setRaycastTarget(false);
    core.t_money = &ui::text(w, pill.object(), "t_money", "0", ui::kLeft, {112, 0}, {200, 90}, 64, ui::kInk,
                             engine::HAlign::Left);
}

void buildCarCard(World& w, SceneObject& start) {
    auto& card = ui::image(w, start, "img_car_card", ui::kCentre, {0, 210}, {560, 560}, kCarCard, 70);
    card.setRaycastTarget(false);
    // Built before the car so that the car is drawn standing on it.
    ui::image(w, card.object(), "img_car_stage", ui::kBottom, {0, 105}, {440, 150}, kStage, 75).setRaycastTarget(false);
    auto& car = ui::image(w, card.object(), "img_active_car", ui::kCentre, {0, -15}, {500, 500}, {1, 1, 1, 1});
    car.setPreserveAspect(true);
    car.setRaycastTarget(false);
}

void buildToGoProgress(World& w, SceneObject& toGo, GameCore& core) {
    constexpr glm::vec2 size{360, 22};
    auto& bar = ui::image(w, toGo, "img_to_go_bar", ui::kBottom, {-70, 14}, size, kBarBack, size.y * 0.5f);
    bar.setRaycastTarget(false);
    // Full-sized and held at the bar's left end, so that a partial fill leaves its gap on the
    // right.
    auto& fill = ui::image(w, bar.object(), "img_to_go_fill", ui::kLeft, {0, 0}, size, ui::kGold, size.y * 0.5f);
    fill.setRaycastTarget(false);
    auto& live = bar.object().addComponent<LiveBar>();
    live.fill = fill.object().getComponent<engine::RectTransform>();
    GameCore* c = &core;
    // The casts make this a fraction; whole-number division would give 0 until the price is
    // reached. Half the price gives 0.5, and money beyond the price gives more than 1.
    live.value = [c] { return static_cast<float>(c->money) / static_cast<float>(GameCore::kDrawPrice); };
    ui::localised(
        ui::text(w, toGo, "t_to_go_caption", "new car", ui::kBottom, {245, 0}, {220, 50}, 34, kSoft, engine::HAlign::Left));
}

void buildDailyButton(World& w, SceneObject& start, GameCore& core) {
    constexpr glm::vec2 size{330, 210};
    GameCore* c = &core;
    auto& daily = ui::button(w, start, "btn_daily", "", ui::kBottom, {320, kTitlePlay}, size, kDaily,
                             [c] { c->GameDaily(); });
    auto& o = daily.object();
    ui::localised(ui::text(w, o, "btn_daily_label", "daily run", ui::kTop, {0, -18}, {size.x - 30, 90}, 58, ui::kInk));
    ui::localised(ui::text(w, o, "t_daily_best_label", "today's best", ui::kBottom, {0, 62}, {size.x - 30, 50}, 32, kSoft));
    auto& number = ui::text(w, o, "t_daily_best", "0", ui::kBottom, {0, 12}, {size.x - 30, 54}, 46, ui::kGold);
    number.object().addComponent<LiveNumber>().value = [c] { return c->today_best; };
}

void buildTitleBest(World& w, SceneObject& start, GameCore& core) {
    auto& row = ui::box(w, start, "grp_title_best", ui::kBottom, {0, kTitleBest}, {700, 60});
    // The right-aligned label ends at -90 + 210 = 120 and the left-aligned number starts at 218 -
    // 80 = 138, so the 18-unit gap holds however long either text is within its box.
    ui::localised(ui::text(w, row, "t_title_best_label", "best score", ui::kCentre, {-90, 0}, {420, 60}, 40, kSoft,
                           engine::HAlign::Right));
    auto& number = ui::text(w, row, "t_title_best", "0", ui::kCentre, {218, 0}, {160, 60}, 46, ui::kGold,
                            engine::HAlign::Left);
    GameCore* c = &core;
    number.object().addComponent<LiveNumber>().value = [c] { return c->best_score; };
}

} // namespace game::scenes
