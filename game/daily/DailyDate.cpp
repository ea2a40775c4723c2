/*
 * Converts a day between its text, its day count, its number and an instant, and hashes its text
 * into the seed. parse and fromNumber share one validity check and return nothing for a day the
 * calendar lacks. The other conversions do not check their fields. dailySeed depends on the exact
 * output of text(), so a change of that format would change the seeds.
 */
#include "game/daily/DailyDate.h"

#include <cstdio>

#include "engine/core/Calendar.h"
#include "engine/core/WallClock.h"

namespace game {

namespace {

constexpr std::int64_t kTicksPerDay = 86'400 * engine::DateTime::TicksPerSecond;

// The month is tested before daysInMonth is called, so that it is asked only about months 1 to 12.
bool valid(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= engine::calendar::daysInMonth(y, m);
}

} // namespace

std::string CivilDate::text() const {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

std::optional<CivilDate> CivilDate::parse(const std::string& t) {
    // The length is tested first, which keeps the fixed positions read below inside the text.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    int fields[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < lengths[f]; ++i) {
            const char c = t[static_cast<std::size_t>(starts[f] + i)];
            if (c < '0' || c > '9') return std::nullopt;
            fields[f] = fields[f] * 10 + (c - '0');
        }
    if (!valid(fields[0], fields[1], fields[2])) return std::nullopt;
    return CivilDate{fields[0], fields[1], fields[2]};
}

std::int64_t CivilDate::daysSinceEpoch() const { return engine::calendar::daysFromCivil(year, month, day); }

CivilDate CivilDate::fromDaysSinceEpoch(std::int64_t days) {
    const engine::calendar::Ymd d = engine::calendar::civilFromDays(days);
    return {static_cast<int>(d.year), d.month, d.day};
}

std::uint32_t CivilDate::number() const {
    // 2024-03-07 becomes 20240000 + 300 + 7 = 20240307.
    return static_cast<std::uint32_t>(year) * 10'000u + static_cast<std::uint32_t>(month) * 100u +
           static_cast<std::uint32_t>(day);
}

std::optional<CivilDate> CivilDate::fromNumber(std::uint32_t n) {
    // 20240307 splits into 2024, 202403 % 100 = 3 and 7; 0 gives year 0, which valid() refuses.
    const int y = static_cast<int>(n / 10'000), m = static_cast<int>(n / 100 % 100), d = static_cast<int>(n % 100);
    if (!valid(y, m, d)) return std::nullopt;
    return CivilDate{y, m, d};
}

CivilDate utcDateOf(const engine::DateTime& instant) {
    const std::int64_t sinceEpoch = instant.utcTicks() - engine::DateTime::UnixEpochTicks;
    // Rounds down, not towards zero: one second before the epoch is day -1, 1969-12-31, where
    // plain division would give day 0.
    return CivilDate::fromDaysSinceEpoch(engine::calendar::floorDiv(sinceEpoch, kTicksPerDay));
}

std::uint32_t dailySeed(const CivilDate& date) {
    const std::string text = "quorvane-daily-" + date.text();
    std::uint32_t h = 2'166'136'261u;
    for (unsigned char c : text) {
        // The xor comes before the multiplication, as FNV-1a requires, and the product wraps at 32
        // bits by design of the hash.
        h ^= c;
        h *= 16'777'619u;
    }
    return h;
}

} // namespace game
