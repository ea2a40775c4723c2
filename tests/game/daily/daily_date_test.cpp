// The daily run's day is the UTC date of the instant, wherever the player is, and its seed a
// fixed function of that date.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/WallClock.h"
#include "game/daily/DailyDate.h"

namespace {

using game::CivilDate;

// A zone a fixed number of hours from UTC.
class FixedZone final : public engine::TimeZone {
public:
    explicit FixedZone(int hours) : m_seconds(hours * 3600) {}
    int offsetAtUtc(std::int64_t) const override { return m_seconds; }
    int offsetForLocal(std::int64_t) const override { return m_seconds; }

private:
    int m_seconds;
};

struct LocalMoment {
    const char* local; // "YYYY-MM-DDTHH:MM:SS" on the player's clock
    int zoneHours;
    const char* utcDay;
};

TEST(DailyDate, TheUtcDateDecidesAcrossAYearBoundaryAndTimeZones) {
    const LocalMoment cases[] = {
        {"2026-12-31T23:59:59", 0, "2026-12-31"},  // the last second of the year in London
        {"2027-01-01T00:00:00", 0, "2027-01-01"},  // the first
        {"2027-01-01T08:30:00", 9, "2026-12-31"},  // Tokyo's new year morning is still the old year
        {"2027-01-01T09:00:00", 9, "2027-01-01"},  // ... until 9 there
        {"2026-12-31T15:00:00", -10, "2027-01-01"}, // Hawaii's new year's eve afternoon is already it
        {"2026-12-31T13:59:59", -10, "2026-12-31"},
        {"2027-01-01T13:59:00", 14, "2026-12-31"},  // the first zone into the new year
        {"2026-12-31T12:00:00", -12, "2027-01-01"}, // and the last
        {"2024-02-29T12:00:00", 0, "2024-02-29"},  // a leap day
        {"2024-03-01T01:00:00", 2, "2024-02-29"},
    };
    for (const LocalMoment& c : cases) {
        const FixedZone zone(c.zoneHours);
        const auto t = engine::DateTime::parseLocal(c.local, zone);
        ASSERT_TRUE(t) << c.local;
        EXPECT_EQ(game::utcDateOf(*t).text(), c.utcDay) << c.local << " at UTC" << c.zoneHours;
        // The same instant read in another zone is the same day, with the same seed.
        const auto same = engine::DateTime::fromUtcTicks(t->utcTicks(), FixedZone(c.zoneHours - 5));
        EXPECT_EQ(game::dailySeed(game::utcDateOf(same)), game::dailySeed(*CivilDate::parse(c.utcDay))) << c.local;
    }
}

TEST(DailyDate, TheSeedIsTheDocumentedHashOfTheDate) {
    // FNV-1a (32 bits) of "quorvane-daily-YYYY-MM-DD": fixed forever, or past days change.
    const struct {
        const char* day;
        std::uint32_t seed;
    } cases[] = {
        {"2026-12-31", 287959464u},
        {"2027-01-01", 694673004u},
        {"2027-01-02", 745005861u},
        {"2024-02-29", 2221471408u},
    };
    for (const auto& c : cases) EXPECT_EQ(game::dailySeed(*CivilDate::parse(c.day)), c.seed) << c.day;
}

TEST(DailyDate, DatesReadWriteAndCountDays) {
    EXPECT_EQ(CivilDate::parse("1970-01-01")->daysSinceEpoch(), 0);
    EXPECT_EQ(CivilDate::parse("2027-01-01")->daysSinceEpoch() - CivilDate::parse("2026-12-31")->daysSinceEpoch(), 1);
    EXPECT_EQ(CivilDate::parse("2025-03-01")->daysSinceEpoch() - CivilDate::parse("2024-03-01")->daysSinceEpoch(), 365);
    // Every day of several years, through leap years and a century, comes back as itself.
    for (std::int64_t d = CivilDate{1899, 12, 25}.daysSinceEpoch(); d < CivilDate{2101, 1, 5}.daysSinceEpoch(); ++d) {
        const CivilDate day = CivilDate::fromDaysSinceEpoch(d);
        ASSERT_EQ(day.daysSinceEpoch(), d);
        ASSERT_EQ(CivilDate::parse(day.text()), day);
        ASSERT_EQ(CivilDate::fromNumber(day.number()), day);
    }
    EXPECT_EQ(CivilDate::parse("2027-01-02")->number(), 20270102u);
    for (const char* bad : {"", "2027-1-02", "2027-02-29", "2024-13-01", "2024-00-10", "2024-01-32", "2024/01/02",
                            "２０２４-01-02", "2024-01-02 ", "+024-01-02"})
        EXPECT_FALSE(CivilDate::parse(bad)) << bad;
    for (std::uint32_t bad : {0u, 20270229u, 20271301u, 99u})
        EXPECT_FALSE(CivilDate::fromNumber(bad)) << bad;
}

} // namespace
