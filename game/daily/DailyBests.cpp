/*
 * Turns the stored text into a map from day to best score and back, and answers or updates single
 * days in it. record and keepRecent change only the map in memory, so a caller has to call store
 * afterwards for the change to last. The map is ordered by date, which is what puts the newest
 * entry last in the text.
 */
#include "game/daily/DailyBests.h"

#include <charconv>

#include "engine/core/Preferences.h"

namespace game {

DailyBests DailyBests::parse(const std::string& text, int* dropped) {
    DailyBests out;
    int bad = 0;
    std::size_t at = 0;
    // Running while at equals the size makes a trailing comma leave one empty entry, counted as
    // dropped: "2024-01-05:7," has 13 characters and at is 13 after the first entry. An empty text
    // counts none.
    while (at <= text.size() && !text.empty()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = entry.find(':');
        const auto day = colon == std::string::npos ? std::nullopt : CivilDate::parse(entry.substr(0, colon));
        int score = -1;
        if (day) {
            const char* first = entry.data() + colon + 1;
            const char* last = entry.data() + entry.size();
            const auto [ptr, ec] = std::from_chars(first, last, score);
            // The number must use up the rest of the entry: "12x" stops early and a value too
            // large for int gives an error, so both count as unreadable.
            if (ec != std::errc() || ptr != last || first == last) score = -1;
        }
        if (!day || score < 0) {
            ++bad;
            continue;
        }
        int& kept = out.m_days[*day];
        // A day listed twice keeps its higher score.
        kept = std::max(kept, score);
    }
    if (dropped) *dropped = bad;
    return out;
}

std::string DailyBests::text() const {
    std::string out;
    for (const auto& [day, score] : m_days) {
        if (!out.empty()) out += ',';
        out += day.text() + ':' + std::to_string(score);
    }
    return out;
}

int DailyBests::bestOf(const CivilDate& day) const {
    const auto it = m_days.find(day);
    return it == m_days.end() ? 0 : it->second;
}

bool DailyBests::record(const CivilDate& day, int score) {
    auto [it, added] = m_days.try_emplace(day, score);
    // The first score of a day is kept even when it is 0.
    if (added) return true;
    if (score <= it->second) return false;
    it->second = score;
    return true;
}

void DailyBests::keepRecent(const CivilDate& today) {
    // With today as day 100, first is 71, so days 71 to 100 make the 30.
    const std::int64_t first = today.daysSinceEpoch() - (kDaysKept - 1);
    std::erase_if(m_days, [first](const auto& entry) { return entry.first.daysSinceEpoch() < first; });
}

DailyBests DailyBests::load(engine::PreferenceStore& prefs) {
    const auto stored = prefs.getString(kKey);
    return stored ? parse(*stored) : DailyBests{};
}

void DailyBests::store(engine::PreferenceStore& prefs) const {
    prefs.setString(kKey, text());
    prefs.save();
}

} // namespace game
