#pragma once
// The proleptic Gregorian calendar in whole days (H. Hinnant's days-from-civil and its inverse),
// shared by the wall clock and by whatever counts days of its own.
#include <cstdint>

namespace engine::calendar {

struct Ymd {
    std::int64_t year;
    int month, day;
};

// a / b rounded towards minus infinity.
std::int64_t floorDiv(std::int64_t a, std::int64_t b);
// Days since 1970-01-01 (negative before it).
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
// The inverse of daysFromCivil.
Ymd civilFromDays(std::int64_t days);
bool isLeapYear(std::int64_t year);
// 28 to 31; month from 1 to 12.
int daysInMonth(std::int64_t year, int month);

} // namespace engine::calendar
