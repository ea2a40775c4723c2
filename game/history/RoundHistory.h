#pragma once
// The player's rounds: the last 500 finished rounds one by one (score, longest chain, money
// earned, duration, car, date, daily or not), and everything older folded into totals, so the
// file stays small however long the game is played. Pure data: reading and writing the text of
// "history.json" are functions of this class, the file itself is HistoryFile's.
//
// The text: {"version": 1, "folded": {totals}, "rounds": [{round}, ...]}, oldest round first.
// Reading keeps what it can: a round or a car tally that is damaged is dropped by itself, a
// damaged total reads as 0; only a text that is no JSON object at all, or of a newer version,
// is refused.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RoundRecord {
    int score = 0;
    int chain = 0;        // the longest the chain was in the round
    int money = 0;        // earned in the round
    double seconds = 0;   // from the car setting off to the crash
    int car = 1;
    std::string date;     // the UTC date it ended, "YYYY-MM-DD"
    bool daily = false;
    bool operator==(const RoundRecord&) const = default;
};

struct CarTally {
    std::int64_t rounds = 0;
    int best = 0;
    bool operator==(const CarTally&) const = default;
};

struct HistoryTotals {
    std::int64_t rounds = 0;
    std::int64_t carsAdopted = 0; // every car that joined a chain (a round's score)
    std::int64_t money = 0;
    double seconds = 0;
    int bestChain = 0;
    int bestScore = 0;
    std::map<int, CarTally> cars; // by car number

    void add(const RoundRecord& round);
    void add(const HistoryTotals& more);
    bool operator==(const HistoryTotals&) const = default;
};

struct HistoryParse;

class RoundHistory {
public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kKept = 500;

    static HistoryParse parse(std::string_view text);
    std::string text() const;

    // A finished round; the oldest beyond kKept is folded into the totals.
    void append(const RoundRecord& round);

    const std::deque<RoundRecord>& rounds() const { return m_rounds; }
    const HistoryTotals& folded() const { return m_folded; }
    // Every round ever: the folded ones and the kept ones.
    HistoryTotals totals() const;
    std::int64_t count() const { return m_folded.rounds + static_cast<std::int64_t>(m_rounds.size()); }
    // The scores of the last `n` rounds, oldest first.
    std::vector<int> lastScores(std::size_t n) const;

    bool operator==(const RoundHistory&) const = default;

private:
    std::deque<RoundRecord> m_rounds;
    HistoryTotals m_folded;
};

struct HistoryParse {
    std::optional<RoundHistory> history; // none: refused (see error)
    std::string error;
    int dropped = 0; // rounds and car tallies that were damaged and left out
};

} // namespace game
