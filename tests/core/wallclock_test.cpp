/*
 * Checks calendar arithmetic, text and packed forms, clocks and time zone changes in the engine's
 * wall clock code. Tests that need no daylight saving pass in a zone with one fixed offset, so
 * their expected ticks follow from the calendar alone. The others go through a fixture that sets
 * the process-wide TZ variable, builds values in that zone and restores the variable afterwards. A
 * zone has to be chosen before a value is built, since the value's local reading uses the zone
 * handed over at that point. Expected instants are compared as UTC ticks, and wall times as text
 * or local ticks.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WallClock.h"

using engine::DateTime;
using engine::SystemTimeZone;

namespace {

// 36,000,000,000 ticks, at 10,000,000 a second. It limits how far apart the two passes through an
// overlap may lie in the round-trip test.
constexpr std::int64_t TicksPerHour = 3600 * DateTime::TicksPerSecond;

// A zone with one fixed offset, for the calendar maths without any daylight saving.
class FixedZone final : public engine::TimeZone {
public:
    // The offset is in seconds and positive east of UTC: with 3600, 10:00 UTC reads as 11:00.
    explicit FixedZone(int offset) : m_offset(offset) {}
    // Both lookups ignore their argument and give the same answer, so this zone has no gap or
    // overlap and each wall time names exactly one instant.
    int offsetAtUtc(std::int64_t) const override { return m_offset; }
    int offsetForLocal(std::int64_t) const override { return m_offset; }

private:
    int m_offset;
};

// POSIX rules count the offset westwards, so CET-1 is UTC+1. The change days are written out in
// the string (M3.5.0 is the last Sunday of March), so the expected values don't depend on an
// installed zone database.
const char* const Cet = "CET-1CEST,M3.5.0,M10.5.0/3";
const char* const NewZealand = "NZST-12NZDT,M9.5.0,M4.1.0/3";
// Changes on the second Sunday of March and the first Sunday of November; with no time given,
// POSIX takes 02:00 local time.
const char* const Eastern = "EST5EDT,M3.2.0,M11.1.0";

// Switches the process zone for one test and puts the previous one back.
class SystemZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer getenv returned. An
        // unset TZ leaves m_saved empty, which is kept apart from a TZ set to an empty string.
        const char* tz = std::getenv("TZ");
        if (tz) m_saved = tz;
    }
    void TearDown() override {
        // Runs after a failed assertion too, so a test that stops early doesn't pass its zone on
        // to the next. The tzset call makes the C library take up the restored value.
        if (m_saved) ::setenv("TZ", m_saved->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    // Changes the zone of the whole process, so call it before building values with zone. Tests
    // that switch zones in one process can't run on parallel threads.
    void useZone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Reads the fields as UTC through the zero-offset zone, then rebuilds the same instant with
    // the system zone's offset. The optional is dereferenced unchecked, so the fields must form a
    // valid date.
    DateTime utc(int y, int mo, int d, int h, int mi, int s = 0) const {
        return DateTime::fromUtcTicks(DateTime::fromLocal(y, mo, d, h, mi, s, m_utc)->utcTicks(), zone);
    }

    // Holds no zone name: it follows TZ, so this one object serves every zone a test switches to.
    SystemTimeZone zone;
    FixedZone m_utc{0};

private:
    std::optional<std::string> m_saved;
};

} // namespace

TEST(DateTime, KnownInstantAndItsPackedText) {
    const FixedZone utc(0);
    const auto t = DateTime::fromLocal(2026, 12, 23, 10, 0, 0, utc);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->utcTicks(), 639'336'168'000'000'000);
    // The packed form sets bit 63 above the UTC ticks, which makes the number negative:
    // -9,223,372,036,854,775,808 + 639,336,168,000,000,000 = -8,584,035,868,854,775,808.
    EXPECT_EQ(t->toPackedText(), "-8584035868854775808");
    const auto back = DateTime::fromPackedText("-8584035868854775808", utc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->utcTicks(), t->utcTicks());
}

TEST(DateTime, CalendarTicksAtKnownDates) {
    struct Case { int y, mo, d, h, mi, s; std::int64_t ticks; };
    // Ticks count from midnight on 1 January of year 1, so the second row is one day plus one
    // second. The rows for 2000 pin its leap day: 29 February lies 59 days after 1 January, and 1
    // March one day later.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 1, 864'000'000'000 + 10'000'000},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
        {2000, 2, 29, 0, 0, 0, 630'873'792'000'000'000},
        {2000, 3, 1, 0, 0, 0, 630'874'656'000'000'000},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
    };
    const FixedZone utc(0);
    for (const Case& c : cases) {
        const auto t = DateTime::fromLocal(c.y, c.mo, c.d, c.h, c.mi, c.s, utc);
        ASSERT_TRUE(t) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(t->utcTicks(), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
        const auto f = t->local();
        EXPECT_EQ((std::array{f.year, f.month, f.day, f.hour, f.minute, f.second}),
                  (std::array{c.y, c.mo, c.d, c.h, c.mi, c.s}));
    }
}

TEST(DateTime, FieldsRoundTripOverTheWholeCalendar) {
    // A step that is not a whole number of days or years, so every month and time of day comes up.
    const FixedZone utc(0);
    // 37 days, 3 hours, 25 minutes and 45 seconds. Being a whole number of seconds, it loses
    // nothing in fields that stop at seconds, so the ticks can be compared exactly.
    constexpr std::int64_t step = 37 * 864'000'000'000 + 12'345 * DateTime::TicksPerSecond;
    int previousYear = 0;
    for (std::int64_t ticks = 0; ticks < 3'155'378'975'990'000'000; ticks += step) {
        const DateTime t = DateTime::fromUtcTicks(ticks, utc);
        const auto f = t.local();
        // Steps are far shorter than a year, so the year may repeat or rise but never fall; the
        // check after the loop shows that the walk got to 9999.
        ASSERT_GE(f.year, previousYear);
        previousYear = f.year;
        const auto again = DateTime::fromLocal(f.year, f.month, f.day, f.hour, f.minute, f.second, utc);
        ASSERT_TRUE(again) << t.toLocalString();
        ASSERT_EQ(again->utcTicks(), ticks) << t.toLocalString();
    }
    EXPECT_EQ(previousYear, 9999);
}

TEST(DateTime, FromLocalRejectsInvalidFields) {
    struct Case { int y, mo, d, h, mi, s; bool valid; };
    // Century years are the leap year trap: 1900 and 2100 have no 29 February, 2000 does. Second
    // 60 is refused, so leap seconds can't be expressed, and years run from 1 to 9999.
    const Case cases[] = {
        {2026, 0, 1, 0, 0, 0, false},   {2026, 13, 1, 0, 0, 0, false}, {2026, 1, 0, 0, 0, 0, false},
        {2026, 1, 32, 0, 0, 0, false},  {2026, 4, 31, 0, 0, 0, false}, {2026, 2, 29, 0, 0, 0, false},
        {2100, 2, 29, 0, 0, 0, false},  {1900, 2, 29, 0, 0, 0, false}, {2026, 1, 1, 24, 0, 0, false},
        {2026, 1, 1, 0, 60, 0, false},  {2026, 1, 1, 0, 0, 60, false}, {2026, 1, 1, -1, 0, 0, false},
        {0, 12, 31, 0, 0, 0, false},    {10000, 1, 1, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},   {2024, 2, 29, 0, 0, 0, true},  {2026, 4, 30, 23, 59, 59, true},
        {1, 1, 1, 0, 0, 0, true},       {9999, 12, 31, 23, 59, 59, true},
    };
    const FixedZone utc(0);
    for (const Case& c : cases)
        EXPECT_EQ(DateTime::fromLocal(c.y, c.mo, c.d, c.h, c.mi, c.s, utc).has_value(), c.valid)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

TEST(DateTime, ParseLocalAcceptsOnlyTheExactForm) {
    const FixedZone zone(3600);
    const auto t = DateTime::parseLocal("2026-12-23T11:00:00", zone);
    ASSERT_TRUE(t);
    // 11:00 at one hour ahead of UTC is 10:00 UTC, the same instant as in the first test.
    EXPECT_EQ(t->utcTicks(), 639'336'168'000'000'000);
    EXPECT_EQ(t->toLocalString(), "2026-12-23 11:00:00");

    // Covers a wrong separator, missing or extra text, short fields, a sign where a digit belongs,
    // and well-formed text naming an impossible date or hour. Each must give an empty optional.
    for (const char* bad : {"", "2026-12-23 11:00:00", "2026-12-23T11:00", "2026-12-23T11:00:00Z",
                            "2026-12-23T11:00:00.0", " 2026-12-23T11:00:00", "2026-1-23T11:00:00",
                            "+026-12-23T11:00:00", "2026-12-23T11:00:0a", "2026/12/23T11:00:00",
                            "2026-02-30T00:00:00", "2026-12-23T24:00:00", "0000-01-01T00:00:00"})
        EXPECT_FALSE(DateTime::parseLocal(bad, zone)) << '"' << bad << '"';
}

TEST(DateTime, PackedTextParseIsStrict) {
    const FixedZone utc(0);
    // The whole text must be a decimal number that fits in 64 signed bits. The last three entries
    // are just above the range, just below it and far beyond it.
    for (const char* bad : {"", "-", "+5", " 1", "1 ", "12a", "0x10", "1.0", "--1", "1-",
                            "9223372036854775808", "-9223372036854775809", "99999999999999999999"})
        EXPECT_FALSE(DateTime::fromPackedText(bad, utc)) << '"' << bad << '"';

    struct Case { const char* text; std::int64_t utcTicks; };
    // Both ends of the 64-bit range parse. The lowest value has only bit 63 set, so its ticks are
    // 0; the highest has bit 63 clear and bit 62 dropped, leaving 2^62 - 1, which is past year
    // 9999 and still comes back unclamped. Leading zeros are accepted.
    for (const Case c : {Case{"-9223372036854775808", 0}, Case{"0", 0}, Case{"007", 7},
                         Case{"9223372036854775807", (std::int64_t{1} << 62) - 1}}) {
        const auto t = DateTime::fromPackedText(c.text, utc);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->utcTicks(), c.utcTicks) << c.text;
    }
}

TEST(DateTime, PackedFlagSelectsUtcOrLocalTicks) {
    const FixedZone plusTwo(7200);
    const auto t = DateTime::fromLocal(2026, 7, 1, 12, 0, 0, plusTwo);
    ASSERT_TRUE(t);
    EXPECT_LT(t->toPacked(), 0); // bit 63 set
    EXPECT_EQ((static_cast<std::uint64_t>(t->toPacked()) >> 62) & 1u, 0u);

    // Bit 63 set: the low bits are UTC ticks.
    EXPECT_EQ(DateTime::fromPacked(t->toPacked(), plusTwo).utcTicks(), t->utcTicks());
    // Bit 63 clear: the low bits are the local wall clock, converted with the zone.
    const DateTime fromLocal = DateTime::fromPacked(t->localTicks(), plusTwo);
    // The stored 12:00 is wall time, so two hours are taken off to reach 10:00 UTC. Reading these
    // bits as UTC would put the instant two hours late.
    EXPECT_EQ(fromLocal.utcTicks(), t->utcTicks());
    EXPECT_EQ(fromLocal.toLocalString(), "2026-07-01 12:00:00");
    // Bit 62 is not part of the ticks.
    const std::int64_t withBit62 = t->toPacked() | (std::int64_t{1} << 62);
    EXPECT_EQ(DateTime::fromPacked(withBit62, plusTwo).utcTicks(), t->utcTicks());
}

TEST(DateTime, AddSecondsMovesTheInstantAndStaysInTheCalendar) {
    const FixedZone utc(0);
    const DateTime start = *DateTime::fromLocal(2026, 12, 31, 23, 59, 59, utc);
    EXPECT_EQ(start.addSeconds(1, utc).toLocalString(), "2027-01-01 00:00:00");
    // Fractions of a second survive: 0.25 of 10,000,000 ticks is 2,500,000.
    EXPECT_EQ(start.addSeconds(0.25, utc).utcTicks() - start.utcTicks(), 2'500'000);
    EXPECT_EQ(start.addMinutes(-1.5, utc).toLocalString(), "2026-12-31 23:58:29");
    EXPECT_DOUBLE_EQ(start.addMinutes(90, utc).secondsSince(start), 5400.0);
    EXPECT_DOUBLE_EQ(start.secondsSince(start.addSeconds(2.5, utc)), -2.5);

    // Results outside the calendar stop at its ends. 1e20 seconds would be 1e27 ticks, far beyond
    // a 64-bit integer, so the limit has to be applied before converting. NaN leaves the instant
    // as it was.
    EXPECT_EQ(start.addSeconds(-1e20, utc).utcTicks(), 0);
    EXPECT_EQ(start.addSeconds(1e20, utc).toLocalString(), "9999-12-31 23:59:59");
    EXPECT_EQ(start.addSeconds(std::nan(""), utc).utcTicks(), start.utcTicks());
}

TEST(DateTime, ManualClockStandsStillUntilMoved) {
    // The clock takes the zone as a shared pointer, and its readings use that offset of one hour
    // behind UTC.
    auto zone = std::make_shared<FixedZone>(-3600);
    const DateTime start = *DateTime::fromLocal(2026, 1, 1, 0, 0, 0, *zone);
    engine::ManualClock clock(start, zone);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(clock.now(), start);
    clock.advanceSeconds(90);
    EXPECT_EQ(clock.now().toLocalString(), "2026-01-01 00:01:30");
    EXPECT_EQ(clock.zone().offsetAtUtc(0), -3600);
    clock.set(start);
    EXPECT_EQ(clock.now(), start);
}

TEST(DateTime, SystemClockReadsTheCurrentTime) {
    // The same clock as SystemClock's: time() reads a coarser one that can lag it by a tick, and
    // that put "now" a second past "after" whenever the call crossed a second.
    const auto unixSeconds = [] {
        using namespace std::chrono;
        return static_cast<std::int64_t>(floor<seconds>(system_clock::now().time_since_epoch()).count());
    };
    // The clock's reading is bracketed by two others, so the test holds even if a second passes in
    // between. Division drops the part of a second, matching the floor above.
    const std::int64_t before = unixSeconds();
    const DateTime now = engine::SystemClock().now();
    const std::int64_t after = unixSeconds();
    const std::int64_t seconds = (now.utcTicks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST_F(SystemZoneTest, OffsetChangesAtTheSpringTransition) {
    // The change comes at 01:00 UTC, so 00:30 UTC reads 01:30 at +1 and 01:30 UTC reads 03:30 at
    // +2.
    useZone(Cet);
    const DateTime winter = utc(2026, 3, 29, 0, 30);
    const DateTime summer = utc(2026, 3, 29, 1, 30);
    EXPECT_EQ(winter.offsetSeconds(), 3600);
    EXPECT_EQ(summer.offsetSeconds(), 7200);
    EXPECT_EQ(winter.toLocalString(), "2026-03-29 01:30:00");
    EXPECT_EQ(summer.toLocalString(), "2026-03-29 03:30:00");
    // Two hours apart on the wall, one hour apart in time.
    EXPECT_DOUBLE_EQ(summer.secondsSince(winter), 3600.0);
    // The zone is passed again because the offset has to be looked up anew for the moved instant;
    // keeping +1 would read 02:30, a time that day skips.
    const DateTime moved = winter.addMinutes(60, zone);
    EXPECT_EQ(moved, summer);
    EXPECT_EQ(moved.offsetSeconds(), 7200);
}

TEST_F(SystemZoneTest, PackedValueKeepsItsInstantAcrossTheChange) {
    useZone(Cet);
    const DateTime written = utc(2026, 3, 29, 0, 30);
    const std::string text = written.toPackedText();
    const auto read = DateTime::fromPackedText(text, zone);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->utcTicks(), written.utcTicks());
    EXPECT_EQ(read->offsetSeconds(), 3600);
    // A day later (after the change) the same stored value is still the same instant; a
    // deadline one day after it is 23 wall-clock hours later in summer time.
    const DateTime deadline = read->addSeconds(86'400, zone);
    // 86,400 seconds after 00:30 UTC is 00:30 UTC on the 30th, read at +2 as 02:30.
    EXPECT_EQ(deadline.offsetSeconds(), 7200);
    EXPECT_EQ(deadline.toLocalString(), "2026-03-30 02:30:00");
    EXPECT_EQ(DateTime::fromPackedText(deadline.toPackedText(), zone)->offsetSeconds(), 7200);

    // Read back in another zone: the same instant, with that zone's offset.
    useZone(NewZealand);
    const auto elsewhere = DateTime::fromPackedText(text, zone);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->utcTicks(), written.utcTicks());
    EXPECT_EQ(elsewhere->offsetSeconds(), 13 * 3600);
    EXPECT_EQ(elsewhere->toLocalString(), "2026-03-29 13:30:00");
}

TEST_F(SystemZoneTest, LocalTimesInGapsAndOverlapsTakeTheOffsetBeforeTheChange) {
    struct Case {
        const char* tz;
        int y, mo, d, h, mi;
        int expectedOffset;       // the offset of the resulting instant
        const char* expectedLocal; // how that instant reads on the wall
    };
    const Case cases[] = {
        // Central Europe: a gap from 02:00 to 03:00 in March, an overlap of 02:00-03:00 in October.
        {Cet, 2026, 3, 29, 1, 30, 3600, "2026-03-29 01:30:00"},
        {Cet, 2026, 3, 29, 2, 30, 7200, "2026-03-29 03:30:00"},
        {Cet, 2026, 3, 29, 3, 30, 7200, "2026-03-29 03:30:00"},
        {Cet, 2026, 10, 25, 2, 30, 7200, "2026-10-25 02:30:00"},
        {Cet, 2026, 10, 25, 3, 30, 3600, "2026-10-25 03:30:00"},
        // New Zealand: far from UTC, so local and UTC dates differ around the changes.
        {NewZealand, 2026, 4, 5, 2, 30, 13 * 3600, "2026-04-05 02:30:00"},
        {NewZealand, 2026, 9, 27, 2, 30, 13 * 3600, "2026-09-27 03:30:00"},
        // A zone behind UTC.
        {Eastern, 2026, 3, 8, 2, 30, -4 * 3600, "2026-03-08 03:30:00"},
        {Eastern, 2026, 11, 1, 1, 30, -4 * 3600, "2026-11-01 01:30:00"},
        {"UTC0", 2026, 3, 29, 2, 30, 0, "2026-03-29 02:30:00"},
    };
    for (const Case& c : cases) {
        useZone(c.tz);
        // In a gap, the earlier offset carries the time past the change: 02:30 at +1 is 01:30 UTC,
        // which reads 03:30 at +2. In the October overlap, 02:30 takes +2 and so becomes 00:30
        // UTC, the first pass.
        const auto t = DateTime::fromLocal(c.y, c.mo, c.d, c.h, c.mi, 0, zone);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->offsetSeconds(), c.expectedOffset) << c.tz << " " << c.expectedLocal;
        EXPECT_EQ(t->toLocalString(), c.expectedLocal) << c.tz;
    }
}

TEST_F(SystemZoneTest, OverlapResolvesToTheEarlierInstant) {
    useZone(NewZealand);
    // 2026-04-05 02:30 happens twice: at 13:30 UTC (daylight time) and 14:30 UTC (standard).
    const DateTime first = utc(2026, 4, 4, 13, 30);
    const DateTime second = utc(2026, 4, 4, 14, 30);
    EXPECT_EQ(first.toLocalString(), "2026-04-05 02:30:00");
    EXPECT_EQ(second.toLocalString(), "2026-04-05 02:30:00");
    EXPECT_EQ(DateTime::fromLocal(2026, 4, 5, 2, 30, 0, zone)->utcTicks(), first.utcTicks());
    // A packed local wall-clock value (bit 63 clear) resolves the same way.
    EXPECT_EQ(DateTime::fromPacked(second.localTicks(), zone).utcTicks(), first.utcTicks());
}

TEST_F(SystemZoneTest, WallClockRoundTripsAroundEveryChange) {
    // Every quarter hour over two days around each change: converting an instant's own wall
    // time back gives the same wall time, and the same instant unless it is the second pass
    // through an overlap.
    struct Case { const char* tz; int y, mo, d; };
    const Case cases[] = {
        {Cet, 2026, 3, 28},       {Cet, 2026, 10, 24},       {NewZealand, 2026, 4, 4},
        {NewZealand, 2026, 9, 26}, {Eastern, 2026, 3, 7},    {Eastern, 2026, 10, 31},
        {"UTC0", 2026, 6, 1},
    };
    for (const Case& c : cases) {
        useZone(c.tz);
        const DateTime start = utc(c.y, c.mo, c.d, 0, 0);
        // 192 quarter hours are 48 hours, starting at 00:00 UTC on the date given, so each change
        // falls inside the walk.
        for (int quarter = 0; quarter < 8 * 24; ++quarter) {
            const DateTime t = start.addMinutes(15.0 * quarter, zone);
            // offsetAtUtc takes Unix seconds, so the ticks are shifted to the 1970 epoch and
            // divided first.
            ASSERT_EQ(t.offsetSeconds(), zone.offsetAtUtc((t.utcTicks() - DateTime::UnixEpochTicks) /
                                                          DateTime::TicksPerSecond));
            const auto f = t.local();
            const auto back = DateTime::fromLocal(f.year, f.month, f.day, f.hour, f.minute, f.second, zone);
            ASSERT_TRUE(back);
            ASSERT_EQ(back->localTicks(), t.localTicks()) << c.tz << " " << t.toLocalString();
            // Taken only on the second pass. In Central Europe on 25 October, 01:15 UTC reads
            // 02:15, and converting that back gives 00:15 UTC, exactly one hour earlier.
            if (back->utcTicks() != t.utcTicks()) {
                ASSERT_LT(back->utcTicks(), t.utcTicks()) << c.tz << " " << t.toLocalString();
                ASSERT_LE(t.utcTicks() - back->utcTicks(), TicksPerHour);
            }
        }
    }
}

TEST_F(SystemZoneTest, DifferencesAcrossAChangeAreByInstant) {
    struct Case { const char* tz; int y, mo, d; double seconds; };
    // Midnight to noon on the day of a change. On 29 March in Central Europe that is 23:00 UTC to
    // 10:00 UTC, 11 hours; on 25 October it is 22:00 to 11:00, 13 hours.
    const Case cases[] = {
        {Cet, 2026, 3, 29, 11 * 3600.0},
        {Cet, 2026, 10, 25, 13 * 3600.0},
        {NewZealand, 2026, 4, 5, 13 * 3600.0},
        {"UTC0", 2026, 3, 29, 12 * 3600.0},
    };
    for (const Case& c : cases) {
        useZone(c.tz);
        const auto midnight = DateTime::fromLocal(c.y, c.mo, c.d, 0, 0, 0, zone);
        const auto noon = DateTime::fromLocal(c.y, c.mo, c.d, 12, 0, 0, zone);
        ASSERT_TRUE(midnight && noon);
        EXPECT_DOUBLE_EQ(noon->secondsSince(*midnight), c.seconds) << c.tz;
    }
}
