/*
 * Turns a player's round history into JSON text and back, and keeps it bounded as rounds are
 * added. A round enters at the back of m_rounds; once more than kKept are held, the front one is
 * added to m_folded and removed, so a round is counted in one of the two, not both. Totals are
 * worked out on request by adding the kept rounds to a copy of the folded ones. Parsing checks
 * values by type and range and feeds the rounds through append, so a loaded history obeys the same
 * limit.
 */
#include "game/history/RoundHistory.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/daily/DailyDate.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// A whole number from 0 to `max`, or nothing.
std::optional<std::int64_t> wholeNumber(const Json& j, const char* key, std::int64_t max) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    // A whole number from 2^63 to 2^64 - 1 is held unsigned and turns negative in the conversion,
    // so the lower bound is what refuses it.
    if (v < 0 || v > max) return std::nullopt;
    return v;
}

std::optional<double> seconds(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

constexpr std::int64_t kMaxInt = 2'147'483'647;
// About 2.2e17 below the int64 limit, so adding 500 kept rounds of at most kMaxInt each (about
// 1.07e12) to a parsed total cannot overflow it.
constexpr std::int64_t kMaxTotal = 9'000'000'000'000'000'000;

std::optional<RoundRecord> roundFrom(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto score = wholeNumber(j, "score", kMaxInt), chain = wholeNumber(j, "chain", kMaxInt), money = wholeNumber(j, "money", kMaxInt),
               car = wholeNumber(j, "car", kMaxInt);
    const auto secs = seconds(j, "seconds");
    const auto date = j.find("date");
    const auto daily = j.find("daily");
    // The order matters: each optional and iterator is tested before it is dereferenced. One bad
    // field refuses the whole round, so no record is half filled.
    if (!score || !chain || !money || !car || *car < 1 || !secs || date == j.end() || !date->is_string() ||
        !CivilDate::parse(date->get<std::string>()) || daily == j.end() || !daily->is_boolean())
        return std::nullopt;
    RoundRecord r;
    r.score = static_cast<int>(*score);
    r.chain = static_cast<int>(*chain);
    r.money = static_cast<int>(*money);
    r.seconds = *secs;
    r.car = static_cast<int>(*car);
    r.date = date->get<std::string>();
    r.daily = daily->get<bool>();
    return r;
}

Json roundJson(const RoundRecord& r) {
    return Json{{"score", r.score}, {"chain", r.chain}, {"money", r.money}, {"seconds", r.seconds},
                {"car", r.car},     {"date", r.date},   {"daily", r.daily}};
}

} // namespace

void HistoryTotals::add(const RoundRecord& r) {
    ++rounds;
    carsAdopted += r.score;
    money += r.money;
    seconds += r.seconds;
    bestChain = std::max(bestChain, r.chain);
    bestScore = std::max(bestScore, r.score);
    // The first round with a car creates its tally at zero here.
    CarTally& car = cars[r.car];
    ++car.rounds;
    car.best = std::max(car.best, r.score);
}

void HistoryTotals::add(const HistoryTotals& more) {
    // Counts and sums add up while bests take the larger: 3 rounds with a best of 40 and 4 with a
    // best of 55 give 7 rounds and a best of 55.
    rounds += more.rounds;
    carsAdopted += more.carsAdopted;
    money += more.money;
    seconds += more.seconds;
    bestChain = std::max(bestChain, more.bestChain);
    bestScore = std::max(bestScore, more.bestScore);
    for (const auto& [car, tally] : more.cars) {
        CarTally& mine = cars[car];
        mine.rounds += tally.rounds;
        mine.best = std::max(mine.best, tally.best);
    }
}

void RoundHistory::append(const RoundRecord& round) {
    m_rounds.push_back(round);
    while (m_rounds.size() > kKept) {
        // Fold before removing: front() is a reference into the deque and dies with pop_front().
        m_folded.add(m_rounds.front());
        m_rounds.pop_front();
    }
}

HistoryTotals RoundHistory::totals() const {
    // Works on a copy, because a kept round added to m_folded itself would be counted again when
    // append folds it.
    HistoryTotals t = m_folded;
    for (const RoundRecord& r : m_rounds) t.add(r);
    return t;
}

std::vector<int> RoundHistory::lastScores(std::size_t n) const {
    // The comparison keeps the unsigned subtraction from wrapping: 500 rounds and n = 10 start at
    // 490, while 3 rounds and n = 5 start at 0.
    const std::size_t from = m_rounds.size() > n ? m_rounds.size() - n : 0;
    std::vector<int> out;
    for (std::size_t i = from; i < m_rounds.size(); ++i) out.push_back(m_rounds[i].score);
    return out;
}

std::string RoundHistory::text() const {
    Json folded{{"rounds", m_folded.rounds},       {"cars_adopted", m_folded.carsAdopted},
                {"money", m_folded.money},         {"seconds", m_folded.seconds},
                {"best_chain", m_folded.bestChain}, {"best_score", m_folded.bestScore}};
    Json cars = Json::object();
    for (const auto& [car, tally] : m_folded.cars)
        cars[std::to_string(car)] = Json{{"rounds", tally.rounds}, {"best", tally.best}};
    folded["cars"] = std::move(cars);
    Json rounds = Json::array();
    for (const RoundRecord& r : m_rounds) rounds.push_back(roundJson(r));
    return Json{{"version", kVersion}, {"folded", std::move(folded)}, {"rounds", std::move(rounds)}}.dump(1) + "\n";
}

HistoryParse RoundHistory::parse(std::string_view text) {
    HistoryParse out;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.error = "it is not a history file";
        return out;
    }
    const auto version = wholeNumber(j, "version", kMaxInt);
    // A missing version is not refused; the text is then read like a current one.
    if (version && *version > kVersion) {
        out.error = "it was written by a newer version of the game (history version " + std::to_string(*version) + ")";
        return out;
    }
    RoundHistory h;
    if (const auto f = j.find("folded"); f != j.end() && f->is_object()) {
        HistoryTotals& t = h.m_folded;
        t.rounds = wholeNumber(*f, "rounds", kMaxTotal).value_or(0);
        t.carsAdopted = wholeNumber(*f, "cars_adopted", kMaxTotal).value_or(0);
        t.money = wholeNumber(*f, "money", kMaxTotal).value_or(0);
        t.seconds = seconds(*f, "seconds").value_or(0);
        t.bestChain = static_cast<int>(wholeNumber(*f, "best_chain", kMaxInt).value_or(0));
        t.bestScore = static_cast<int>(wholeNumber(*f, "best_score", kMaxInt).value_or(0));
        if (const auto cars = f->find("cars"); cars != f->end() && cars->is_object())
            for (const auto& [key, value] : cars->items()) {
                int car = 0;
                try {
                    std::size_t used = 0;
                    car = std::stoi(key, &used);
                    // stoi stops at the first character it cannot use, so "12x" gives 12 with only
                    // 2 of 3 characters used. Such a key becomes 0, as does one that makes stoi
                    // throw, and the car < 1 test below drops it.
                    if (used != key.size()) car = 0;
                } catch (const std::exception&) {
                    car = 0;
                }
                const auto rounds = value.is_object() ? wholeNumber(value, "rounds", kMaxTotal) : std::nullopt;
                const auto best = value.is_object() ? wholeNumber(value, "best", kMaxInt) : std::nullopt;
                if (car < 1 || !rounds || !best) {
                    ++out.dropped;
                    continue;
                }
                t.cars[car] = CarTally{*rounds, static_cast<int>(*best)};
            }
    }
    // Must come after the folded totals: append may fold into m_folded, and the assignments above
    // would overwrite that. With 503 valid rounds in the text, the first 3 are folded on top of
    // the totals read.
    if (const auto rounds = j.find("rounds"); rounds != j.end() && rounds->is_array())
        for (const Json& r : *rounds) {
            if (auto round = roundFrom(r))
                h.append(*round);
            else
                ++out.dropped;
        }
    out.history = std::move(h);
    return out;
}

} // namespace game
