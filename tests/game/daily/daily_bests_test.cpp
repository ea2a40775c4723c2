// The daily run's bests: one a day for the last 30 days, apart from the normal best; a damaged
// entry of the stored text loses only itself.
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/daily/DailyBests.h"

namespace {

using game::CivilDate;
using game::DailyBests;

CivilDate day(const char* text) { return *CivilDate::parse(text); }

TEST(DailyBests, AnEntryThatCannotBeReadIsDroppedByItself) {
    const struct {
        const char* stored;
        const char* kept;
        int dropped;
    } cases[] = {
        {"", "", 0},
        {"2027-01-01:5", "2027-01-01:5", 0},
        {"2027-01-02:3,2027-01-01:5", "2027-01-01:5,2027-01-02:3", 0}, // kept in date order
        {"2027-01-01:5,garbage,2027-01-02:7", "2027-01-01:5,2027-01-02:7", 1},
        {"2027-01-01:-4,2027-02-30:1,2027-01-03:x,2027-01-04:,:9,2027-01-05:2", "2027-01-05:2", 5},
        {"2027-01-01:5,2027-01-01:9", "2027-01-01:9", 0}, // a day twice: the better score
        {",,", "", 3},
        {"2027-01-01:99999999999", "", 1}, // beyond a score's range
    };
    for (const auto& c : cases) {
        int dropped = -1;
        EXPECT_EQ(DailyBests::parse(c.stored, &dropped).text(), c.kept) << c.stored;
        EXPECT_EQ(dropped, c.dropped) << c.stored;
    }
}

TEST(DailyBests, TheBestOfADayOnlyRises) {
    DailyBests b;
    EXPECT_EQ(b.bestOf(day("2027-01-02")), 0);
    EXPECT_TRUE(b.record(day("2027-01-02"), 4));
    EXPECT_FALSE(b.record(day("2027-01-02"), 3));
    EXPECT_FALSE(b.record(day("2027-01-02"), 4));
    EXPECT_TRUE(b.record(day("2027-01-02"), 6));
    EXPECT_EQ(b.bestOf(day("2027-01-02")), 6);
    EXPECT_EQ(b.bestOf(day("2027-01-01")), 0); // another day is a day of its own
}

TEST(DailyBests, ThirtyDaysAreKeptAcrossTheYearsEnd) {
    DailyBests b;
    for (std::int64_t d = day("2026-12-01").daysSinceEpoch(); d <= day("2027-01-15").daysSinceEpoch(); ++d)
        b.record(CivilDate::fromDaysSinceEpoch(d), static_cast<int>(d % 50));
    b.record(day("2027-02-01"), 3); // ahead of today (a clock set back): kept
    b.keepRecent(day("2027-01-15"));
    ASSERT_EQ(b.days().size(), 31u);
    EXPECT_EQ(b.days().begin()->first, day("2026-12-17"));
    EXPECT_EQ(b.bestOf(day("2026-12-16")), 0);
    EXPECT_EQ(b.bestOf(day("2027-02-01")), 3);
}

TEST(DailyBests, StoredUnderItsOwnKeyBesideTheNormalBest) {
    engine::MemoryPreferences prefs;
    prefs.setInt("best_score", 40);
    DailyBests b;
    b.record(day("2027-01-02"), 7);
    b.store(prefs);
    EXPECT_EQ(prefs.getString(DailyBests::kKey), "2027-01-02:7");
    EXPECT_EQ(prefs.getInt("best_score", 0), 40);
    EXPECT_EQ(DailyBests::load(prefs).bestOf(day("2027-01-02")), 7);
    prefs.setInt(DailyBests::kKey, 3); // of the other type: read as none
    EXPECT_TRUE(DailyBests::load(prefs).days().empty());
}

} // namespace
