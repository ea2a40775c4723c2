/*
 * Builds two views of the round history: the stats screen with its button on the title, and the
 * small sparkline on the game-over card. Both get their bars from buildPlot, which hands them to a
 * ScorePlot. buildStats stores pointers to its widgets in a StatsScreen component and wires the
 * buttons and the back key to its Open and Close. The sparkline has no such controller: a
 * Sparkline component on the plot's own object feeds it the scores.
 */
#include "game/scenes/StatsScreens.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"
#include "game/history/History.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/presentation/Icons.h"
#include "game/presentation/ScorePlot.h"
#include "game/presentation/StatsScreen.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using engine::World;
using glm::vec2;
using glm::vec4;

namespace {

constexpr vec2 kCardSize{980, 1640};
constexpr vec4 kSoft{1, 1, 1, 0.75f};
constexpr vec4 kBar{0.45f, 0.62f, 1.0f, 1};
constexpr vec4 kPlotBack{0, 0, 0, 0.22f};

// `count` bars along the bottom of `box` (of `size`), and a star of `markerSize` over the picked
// one (none for 0).
ScorePlot& buildPlot(World& w, SceneObject& box, vec2 size, int count, float barWidth, float markerSize) {
    auto& plot = box.addComponent<ScorePlot>();
    // Each bar stands in the middle of its own slot: 230 units for 10 bars give slots of 23, with
    // centres at 11.5, 34.5 and so on up to 218.5.
    const float slot = size.x / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        auto& bar = ui::image(w, box, "img_plot_bar", ui::kBottomLeft, {slot * (static_cast<float>(i) + 0.5f), 0},
                              {barWidth, 4}, kBar, barWidth * 0.3f);
        // box() puts the pivot at the anchor, here the bottom-left corner; at the bottom centre
        // instead, x is the bar's middle and a taller bar grows upwards.
        bar.object().getComponent<engine::RectTransform>()->setPivot({0.5f, 0.0f});
        bar.setRaycastTarget(false);
        plot.bars.emplace_back(&bar);
    }
    plot.height = size.y;
    if (markerSize > 0) {
        auto& star = ui::image(w, box, "img_plot_best", ui::kBottomLeft, {0, 0}, {markerSize, markerSize}, ui::kGold);
        star.object().getComponent<engine::RectTransform>()->setPivot({0.5f, 0.0f});
        star.setSprite(icons::star());
        star.setRaycastTarget(false);
        plot.marker = &star.object();
        // Keeps room above the tallest bar for the star and a gap of 10: a plot 340 high with a
        // star of 44 leaves 286 for the bars.
        plot.height = size.y - markerSize - 10;
    }
    plot.colour = kBar;
    plot.picked_colour = ui::kGold;
    return plot;
}

// One line of the totals: the label on the left, the value on the right; returns the value.
engine::UiText& totalRow(World& w, SceneObject& card, const char* name, const char* label, float y) {
    // Measured from the card's centre, the label spans -440 to 120 and the value 140 to 440, so
    // long translations shrink inside their box instead of reaching the number.
    ui::localised(ui::text(w, card, std::string("t_label_") + name, label, ui::kTop, {-160, y}, {560, 64}, 44, kSoft,
                           engine::HAlign::Left));
    return ui::text(w, card, std::string("t_") + name, "0", ui::kTop, {290, y}, {300, 64}, 48, ui::kInk,
                    engine::HAlign::Right);
}

// Refills the sparkline when the card first shows (after the round was recorded).
class Sparkline : public engine::Component {
protected:
    void onStart() override {
        if (auto* plot = object().getComponent<ScorePlot>()) plot->Show(History::of(world()).history().lastScores(10));
    }
};

} // namespace

void buildStats(World& w, SceneObject& window, GameCore& core) {
    SceneObject* start = core.pnl_start.get();
    // Without the title panel neither the screen nor its button is built, so core.pnl_start has to
    // be set before this call.
    if (!start) return;
    auto& card = ui::modal(w, window, "pnl_stats", "your stats", kCardSize, true);
    // modal() returns the card, but the shaded panel around it is what gets hidden and shown, so
    // the controller goes on the card's parent.
    SceneObject& screen = *card.parent();
    auto& stats = screen.addComponent<StatsScreen>();
    stats.pnl_stats = &screen;
    stats.pnl_start = start;
    stats.car_names = core.shop_names;
    screen.addComponent<BackKeyPopup>().close = [&stats] { stats.Close(); };

    // The last 50 rounds.
    ui::localised(ui::text(w, card, "t_stats_plot", "last 50 rounds", ui::kTop, {0, -190}, {880, 56}, 40, kSoft));
    constexpr vec2 plotSize{860, 340};
    auto& back = ui::image(w, card, "img_stats_plot", ui::kTop, {0, -255}, plotSize + vec2(40, 30), kPlotBack, 24);
    back.setRaycastTarget(false);
    auto& box = ui::box(w, back.object(), "grp_stats_plot", ui::kBottom, {0, 15}, plotSize);
    stats.plot = &buildPlot(w, box, plotSize, StatsScreen::kPlotted, 12, 44);
    auto& empty = ui::localised(ui::text(w, back.object(), "t_stats_empty", "no rounds yet", ui::kCentre, {0, 0},
                                         {800, 80}, 48, kSoft));
    stats.t_empty = &empty.object();

    // The totals of every round.
    float y = -660;
    stats.t_rounds = &totalRow(w, card, "stats_rounds", "rounds", y);
    // y drops by 70 before each further row, so the five totals lie at -660, -730, -800, -870 and
    // -940.
    stats.t_cars_adopted = &totalRow(w, card, "stats_cars_adopted", "cars adopted", y -= 70);
    stats.t_money_earned = &totalRow(w, card, "stats_money_earned", "money earned", y -= 70);
    stats.t_time_played = &totalRow(w, card, "stats_time_played", "time played", y -= 70);
    stats.t_best_chain = &totalRow(w, card, "stats_best_chain", "best chain", y -= 70);

    // Per car: the cars driven most.
    y -= 100;
    ui::localised(ui::text(w, card, "t_stats_per_car", "per car", ui::kTop, {-160, y}, {560, 60}, 42, ui::kGold,
                           engine::HAlign::Left));
    ui::localised(ui::text(w, card, "t_stats_car_rounds", "rounds", ui::kTop, {180, y}, {200, 60}, 34, kSoft,
                           engine::HAlign::Right));
    ui::localised(ui::text(w, card, "t_stats_car_best", "best", ui::kTop, {350, y}, {140, 60}, 34, kSoft,
                           engine::HAlign::Right));
    // The rows start at -1102, -1164, -1226, -1288 and -1350, and the last ends at -1410. The back
    // button's top is at -1440 on this card of 1640, so a sixth row would run into it.
    for (int i = 0; i < 5; ++i) {
        y -= 62;
        auto& row = ui::box(w, card, "grp_stats_car", ui::kTop, {0, y}, {880, 60});
        StatsScreen::CarRow r;
        r.row = &row;
        r.name = &ui::text(w, row, "t_stats_car_name", "", ui::kLeft, {0, 0}, {520, 56}, 40, ui::kInk, engine::HAlign::Left);
        r.rounds = &ui::text(w, row, "t_stats_car_rounds_n", "0", ui::kLeft, {520, 0}, {200, 56}, 40, ui::kInk,
                             engine::HAlign::Right);
        r.best = &ui::text(w, row, "t_stats_car_best_n", "0", ui::kLeft, {740, 0}, {140, 56}, 40, ui::kGold,
                           engine::HAlign::Right);
        stats.car_rows.push_back(r);
    }

    ui::localised(ui::button(w, card, "btn_stats_back", "back", ui::kBottom, {0, 60}, {500, 140}, ui::kGo,
                             [&stats] { stats.Close(); }, 60));
    // The screen starts hidden. The title's button below keeps a reference to the StatsScreen
    // component on it, so the screen must live as long as that button can be pressed.
    screen.setActive(false);

    // On the title, beside the settings.
    ui::localised(ui::button(w, *start, "btn_stats", "stats", ui::kTopLeft, {480, -55}, {220, 100}, ui::kMuted,
                             [&stats] { stats.Open(); }, 44));
}

void buildGameOverSparkline(World& w, SceneObject& card) {
    // Beside the score, at the card's right.
    constexpr vec2 size{230, 96};
    auto& group = ui::box(w, card, "grp_sparkline", ui::kTop, {300, -205}, {size.x, size.y + 50});
    ui::localised(ui::text(w, group, "t_sparkline", "last 10 rounds", ui::kTop, {0, 0}, {size.x + 20, 40}, 26, kSoft));
    auto& box = ui::box(w, group, "grp_sparkline_bars", ui::kBottom, {0, 0}, size);
    auto& plot = buildPlot(w, box, size, 10, 14, 0);
    plot.pick = ScorePlot::Pick::Last; // this round
    // Sparkline looks for the ScorePlot on its own object, so it must sit on this box; the 10
    // scores it asks for match the 10 bars made above.
    box.addComponent<Sparkline>();
}

} // namespace game::scenes
