#include "game/daily/DailyDate.h"

#include <cstdio>

#include "engine/core/WallClock.h"

namespace game {

namespace {

constexpr std::int64_t kTicksPerDay = 86'400 * engine::DateTime::TicksPerSecond;

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

bool valid(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysIn(y, m); }

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

std::string CivilDate::text() const {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

std::optional<CivilDate> CivilDate::parse(const std::string& t) {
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

// The proleptic Gregorian calendar in 400-year eras (the well-known days-from-civil method).
std::int64_t CivilDate::daysSinceEpoch() const {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

CivilDate CivilDate::fromDaysSinceEpoch(std::int64_t days) {
    const std::int64_t z = days + 719'468;
    const std::int64_t era = floorDiv(z, 146'097);
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

std::uint32_t CivilDate::number() const {
    return static_cast<std::uint32_t>(year) * 10'000u + static_cast<std::uint32_t>(month) * 100u +
           static_cast<std::uint32_t>(day);
}

std::optional<CivilDate> CivilDate::fromNumber(std::uint32_t n) {
    const int y = static_cast<int>(n / 10'000), m = static_cast<int>(n / 100 % 100), d = static_cast<int>(n % 100);
    if (!valid(y, m, d)) return std::nullopt;
    return CivilDate{y, m, d};
}

CivilDate utcDateOf(const engine::DateTime& instant) {
    const std::int64_t sinceEpoch = instant.utcTicks() - engine::DateTime::UnixEpochTicks;
    return CivilDate::fromDaysSinceEpoch(floorDiv(sinceEpoch, kTicksPerDay));
}

std::uint32_t dailySeed(const CivilDate& date) {
    const std::string text = "quorvane-daily-" + date.text();
    std::uint32_t h = 2'166'136'261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16'777'619u;
    }
    return h;
}

} // namespace game
