#pragma once
// The daily run's calendar: a day as a UTC date, and the seed every device draws that day's
// round from. The date is always the UTC one, wherever the player is, so that the whole world
// plays the same round on the same day; the day turns over at midnight UTC.
//
// The seed of a day is the 32-bit FNV-1a hash (offset basis 2166136261, prime 16777619) of the
// ASCII text "quorvane-daily-YYYY-MM-DD". It is a fixed function of the date: it never changes
// between versions, or the days already played would become other rounds.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace engine { class DateTime; }

namespace game {

struct CivilDate {
    int year = 1970, month = 1, day = 1;

    // "YYYY-MM-DD".
    std::string text() const;
    // Parses "YYYY-MM-DD" (exactly that: ten characters, a day the calendar has).
    static std::optional<CivilDate> parse(const std::string& text);
    // Days since 1970-01-01 (negative before it), and back.
    std::int64_t daysSinceEpoch() const;
    static CivilDate fromDaysSinceEpoch(std::int64_t days);
    // The date as the number YYYYMMDD (as a replay file keeps it), and back; 0 and numbers that
    // are no date give nullopt.
    std::uint32_t number() const;
    static std::optional<CivilDate> fromNumber(std::uint32_t yyyymmdd);

    auto operator<=>(const CivilDate&) const = default;
};

// The UTC date of an instant (the local offset it carries plays no part).
CivilDate utcDateOf(const engine::DateTime& instant);

// The seed of the day's round (see above).
std::uint32_t dailySeed(const CivilDate& date);

} // namespace game
