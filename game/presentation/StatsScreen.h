#pragma once
// The stats screen over the title ("pnl_stats", from "btn_stats"): the last 50 scores plotted
// with the best marked, the totals of every round ever played (rounds, cars adopted, money
// earned, time played, the longest chain) and, per car driven, its rounds and best score. It is
// filled from the round history each time it opens; the back button and the back key close it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class ScorePlot;

class StatsScreen : public engine::Component {
public:
    static constexpr int kPlotted = 50;

    struct CarRow {
        engine::ObjectRef row;
        engine::Ref<engine::UiText> name, rounds, best;
    };

    // Set by the scene.
    engine::ObjectRef pnl_stats, pnl_start, t_empty;
    engine::Ref<ScorePlot> plot;
    engine::Ref<engine::UiText> t_rounds, t_cars_adopted, t_money_earned, t_time_played, t_best_chain;
    std::vector<CarRow> car_rows;        // the cars driven most, most first
    std::vector<std::string> car_names;  // car k is car_names[k - 1]

    void Open();
    void Close();
    bool shown() const;

    // "0:45", "12:05", "1:02:03": hours only when there are some.
    static std::string Duration(double seconds);

private:
    void Fill();
};

} // namespace game
