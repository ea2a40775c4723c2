#include "engine/core/WallClock.h"

#include "engine/core/Calendar.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t SecondsPerDay = 86'400;
constexpr std::int64_t TicksPerDay = SecondsPerDay * DateTime::TicksPerSecond;
// 10000-01-01 00:00:00 minus one tick: the last instant of year 9999.
constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;
constexpr std::uint64_t PackedLocalFlag = std::uint64_t{1} << 63;
constexpr std::uint64_t PackedTicksMask = (std::uint64_t{1} << 62) - 1;

using calendar::civilFromDays;
using calendar::daysFromCivil;
using calendar::daysInMonth;
using calendar::floorDiv;
using CivilDate = calendar::Ymd;

// Unix seconds of a tick count, rounded down so instants before a second belong to it.
std::int64_t unixSecondsOf(std::int64_t ticks) {
    return floorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond);
}

} // namespace

int SystemTimeZone::offsetAtUtc(std::int64_t unixSeconds) const {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    if (!localtime_r(&t, &fields)) return 0;
    return static_cast<int>(fields.tm_gmtoff);
}

int SystemTimeZone::offsetForLocal(std::int64_t localUnixSeconds) const {
    // The offsets that can apply near this wall-clock time: what mktime makes of the fields,
    // and what is in force a day either side (offsets never exceed a day).
    const std::int64_t days = floorDiv(localUnixSeconds, SecondsPerDay);
    const std::int64_t secondOfDay = localUnixSeconds - days * SecondsPerDay;
    const CivilDate date = civilFromDays(days);
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year - 1900);
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = static_cast<int>(secondOfDay / 3600);
    fields.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    fields.tm_sec = static_cast<int>(secondOfDay % 60);
    fields.tm_isdst = -1;
    fields.tm_wday = -1; // mktime leaves this alone only on failure
    const std::time_t made = std::mktime(&fields);

    int candidates[4];
    int count = 0;
    if (made != static_cast<std::time_t>(-1) || fields.tm_wday != -1)
        candidates[count++] = static_cast<int>(localUnixSeconds - static_cast<std::int64_t>(made));
    candidates[count++] = offsetAtUtc(localUnixSeconds - SecondsPerDay);
    candidates[count++] = offsetAtUtc(localUnixSeconds);
    candidates[count++] = offsetAtUtc(localUnixSeconds + SecondsPerDay);

    // An offset fits when it is the one in force at the instant it gives. Of several (an
    // overlap) the largest gives the earliest instant, which is the offset before the change.
    bool found = false;
    int best = 0;
    int largest = candidates[0];
    for (int i = 0; i < count; ++i) {
        const int o = candidates[i];
        if (o > largest) largest = o;
        if (offsetAtUtc(localUnixSeconds - o) == o && (!found || o > best)) {
            best = o;
            found = true;
        }
    }
    if (found) return best;
    // A gap: the instant given by the largest offset lies before the change, so the offset in
    // force there is the one before the gap.
    return offsetAtUtc(localUnixSeconds - largest);
}

DateTime DateTime::fromUtcTicks(std::int64_t utcTicks, const TimeZone& zone) {
    DateTime t;
    t.m_utcTicks = utcTicks;
    t.m_offsetSeconds = zone.offsetAtUtc(unixSecondsOf(utcTicks));
    return t;
}

std::optional<DateTime> DateTime::fromLocal(int year, int month, int day, int hour, int minute,
                                            int second, const TimeZone& zone) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t seconds =
        daysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
    return fromLocalTicks(UnixEpochTicks + seconds * TicksPerSecond, zone);
}

DateTime DateTime::fromLocalTicks(std::int64_t localTicks, const TimeZone& zone) {
    const int offset = zone.offsetForLocal(unixSecondsOf(localTicks));
    // In a gap the instant found lies after the change, so its own offset is taken.
    return fromUtcTicks(localTicks - offset * TicksPerSecond, zone);
}

std::optional<DateTime> DateTime::parseLocal(const std::string& text, const TimeZone& zone) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": no sign, no spaces, no fractions, no zone suffix.
    static constexpr char pattern[] = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != sizeof(pattern) - 1) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int v = 0;
        for (std::size_t i = at; i < at + length; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    return fromLocal(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                     number(17, 2), zone);
}

DateTime DateTime::addSeconds(double seconds, const TimeZone& zone) const {
    if (!std::isfinite(seconds)) return *this;
    // Results are kept within years 1..9999, where the calendar maths holds.
    const double target = static_cast<double>(m_utcTicks) + std::round(seconds * TicksPerSecond);
    std::int64_t ticks = MaxTicks;
    if (target <= 0) ticks = 0;
    else if (target < static_cast<double>(MaxTicks)) ticks = m_utcTicks + std::llround(seconds * TicksPerSecond);
    return fromUtcTicks(std::clamp<std::int64_t>(ticks, 0, MaxTicks), zone);
}

DateTime DateTime::addMinutes(double minutes, const TimeZone& zone) const {
    return addSeconds(minutes * 60.0, zone);
}

double DateTime::secondsSince(const DateTime& other) const {
    return static_cast<double>(m_utcTicks - other.m_utcTicks) / TicksPerSecond;
}

std::int64_t DateTime::toPacked() const {
    const std::uint64_t bits = PackedLocalFlag | (static_cast<std::uint64_t>(m_utcTicks) & PackedTicksMask);
    return static_cast<std::int64_t>(bits);
}

DateTime DateTime::fromPacked(std::int64_t packed, const TimeZone& zone) {
    const std::uint64_t bits = static_cast<std::uint64_t>(packed);
    const auto ticks = static_cast<std::int64_t>(bits & PackedTicksMask);
    if (bits & PackedLocalFlag) return fromUtcTicks(ticks, zone);
    return fromLocalTicks(ticks, zone);
}

std::optional<DateTime> DateTime::fromPackedText(const std::string& text, const TimeZone& zone) {
    // from_chars takes an optional '-' and digits only (no '+', no spaces) and reports overflow.
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, packed);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return fromPacked(packed, zone);
}

DateTime::Fields DateTime::local() const {
    const std::int64_t ticks = localTicks();
    const std::int64_t days = floorDiv(ticks, TicksPerDay);
    const std::int64_t secondOfDay = (ticks - days * TicksPerDay) / TicksPerSecond;
    // Tick 0 is 0001-01-01, which is this many days before 1970-01-01.
    const CivilDate date = civilFromDays(days - UnixEpochTicks / TicksPerDay);
    return {static_cast<int>(date.year), date.month, date.day, static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60)};
}

std::string DateTime::toLocalString() const {
    const Fields f = local();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    return text;
}

DateTime SystemClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    const auto ticks = std::chrono::floor<Tick>(sinceEpoch).count();
    return DateTime::fromUtcTicks(DateTime::UnixEpochTicks + ticks, m_zone);
}

ManualClock::ManualClock(DateTime start, std::shared_ptr<TimeZone> zone)
    : m_zone(zone ? std::move(zone) : std::make_shared<SystemTimeZone>()), m_now(start) {}

} // namespace engine
