/*
 * Fills the stats panel from the round history and swaps it with the start panel. Open reads the
 * totals afresh through Fill, which hands the scores to the plot, writes the texts and ranks the
 * cars into a fixed set of rows. Nothing is refreshed while the panel stays open.
 */
#include "game/presentation/StatsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "game/history/History.h"
#include "game/presentation/ScorePlot.h"

namespace game {

namespace {

void say(engine::Ref<engine::UiText>& t, const std::string& text) {
    if (auto* p = t.get()) p->setText(text);
}

} // namespace

std::string StatsScreen::Duration(double seconds) {
    // NaN, infinity and negative times become 0 before the cast, which is undefined for the first
    // two. Fractions are dropped: 3725.9 becomes 3725 and reads "1:02:05".
    const long long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char out[40];
    if (s >= 3600)
        std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(out, sizeof out, "%lld:%02lld", s / 60, s % 60);
    return out;
}

bool StatsScreen::shown() const { return pnl_stats && pnl_stats->activeInHierarchy(); }

void StatsScreen::Open() {
    // Filled before the panel is switched on, so it appears with current figures.
    Fill();
    if (pnl_start) pnl_start->setActive(false);
    if (pnl_stats) pnl_stats->setActive(true);
}

void StatsScreen::Close() {
    if (pnl_stats) pnl_stats->setActive(false);
    if (pnl_start) pnl_start->setActive(true);
}

void StatsScreen::Fill() {
    const RoundHistory& history = History::of(world()).history();
    const HistoryTotals totals = history.totals();
    if (auto* p = plot.get()) p->Show(history.lastScores(kPlotted));
    if (t_empty) t_empty->setActive(totals.rounds == 0);
    say(t_rounds, std::to_string(totals.rounds));
    say(t_cars_adopted, std::to_string(totals.carsAdopted));
    say(t_money_earned, std::to_string(totals.money));
    say(t_time_played, Duration(totals.seconds));
    say(t_best_chain, std::to_string(totals.bestChain));

    // The cars driven most first (the better best between equals, then the lower number).
    std::vector<std::pair<int, CarTally>> cars(totals.cars.begin(), totals.cars.end());
    // The sort is stable, so cars equal in both rounds and best keep the order in which the totals
    // list them.
    std::stable_sort(cars.begin(), cars.end(), [](const auto& a, const auto& b) {
        if (a.second.rounds != b.second.rounds) return a.second.rounds > b.second.rounds;
        return a.second.best > b.second.best;
    });
    for (std::size_t i = 0; i < car_rows.size(); ++i) {
        CarRow& row = car_rows[i];
        const bool used = i < cars.size();
        if (row.row) row.row->setActive(used);
        // Rows beyond the cars driven are hidden and keep their old texts; cars beyond the last
        // row are left out.
        if (!used) continue;
        const auto& [car, tally] = cars[i];
        // Car 1 reads name 0. A car number of 0 wraps to a huge index, fails the bounds test below
        // and shows as "#0".
        const std::size_t k = static_cast<std::size_t>(car - 1);
        say(row.name, k < car_names.size() ? car_names[k] : "#" + std::to_string(car));
        say(row.rounds, std::to_string(tally.rounds));
        say(row.best, std::to_string(tally.best));
    }
}

} // namespace game
