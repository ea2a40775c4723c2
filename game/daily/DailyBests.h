#pragma once
// The daily run's best scores, one per day, for the last 30 days; kept apart from the normal
// best score. Stored as one preference text, "daily_bests": "YYYY-MM-DD:N" entries joined by
// ",", newest last. Reading is tolerant: an entry that is not a date and a score is dropped by
// itself and the others are kept (the preferences' rule).
#include <map>
#include <string>

#include "game/daily/DailyDate.h"

namespace engine { class PreferenceStore; }

namespace game {

class DailyBests {
public:
    static constexpr const char* kKey = "daily_bests";
    static constexpr int kDaysKept = 30;

    // From the stored text; `dropped` counts the entries that could not be read.
    static DailyBests parse(const std::string& text, int* dropped = nullptr);
    std::string text() const;

    // The best of a day, 0 when it has none.
    int bestOf(const CivilDate& day) const;
    // Keeps `score` as the day's best when it beats it; true when it did.
    bool record(const CivilDate& day, int score);
    // Forgets the days before the 30 that end with `today` (days after it are kept: a clock
    // that was set back must not lose them).
    void keepRecent(const CivilDate& today);
    const std::map<CivilDate, int>& days() const { return m_days; }

    // Read from and written to the store (the write saves at once).
    static DailyBests load(engine::PreferenceStore& prefs);
    void store(engine::PreferenceStore& prefs) const;

private:
    std::map<CivilDate, int> m_days;
};

} // namespace game
