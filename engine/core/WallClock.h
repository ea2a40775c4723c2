#pragma once
// Wall clock: local date-times with the system's zone offsets, and the 64-bit packed form.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Time zone rules: the offset from UTC at an instant, and for a local wall-clock time.
class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Offset (local - UTC) in seconds in force at the UTC instant given in Unix seconds.
    virtual int offsetAtUtc(std::int64_t unixSeconds) const = 0;
    // Offset in force at a local wall-clock time (Unix-second form of the local fields).
    // In a gap or overlap of a daylight-saving change the earlier offset is taken.
    virtual int offsetForLocal(std::int64_t localUnixSeconds) const = 0;
};

// The zone of the process (TZ environment variable / system settings), through the C library.
class SystemTimeZone final : public TimeZone {
public:
    int offsetAtUtc(std::int64_t unixSeconds) const override;
    int offsetForLocal(std::int64_t localUnixSeconds) const override;
};

// A date-time: an instant in UTC ticks (100 ns since 0001-01-01 00:00:00) plus the local offset
// in force at that instant.
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01

    DateTime() = default;
    static DateTime fromUtcTicks(std::int64_t utcTicks, const TimeZone& zone);
    // Local calendar fields; invalid fields (month 13, ...) give nullopt.
    static std::optional<DateTime> fromLocal(int year, int month, int day, int hour, int minute,
                                             int second, const TimeZone& zone);
    // Local wall-clock ticks, converted to UTC with the zone.
    static DateTime fromLocalTicks(std::int64_t localTicks, const TimeZone& zone);
    // "YYYY-MM-DDTHH:MM:SS" in local time.
    static std::optional<DateTime> parseLocal(const std::string& text, const TimeZone& zone);

    std::int64_t utcTicks() const { return m_utcTicks; }
    int offsetSeconds() const { return m_offsetSeconds; }
    std::int64_t localTicks() const { return m_utcTicks + m_offsetSeconds * TicksPerSecond; }

    DateTime addSeconds(double seconds, const TimeZone& zone) const;
    DateTime addMinutes(double minutes, const TimeZone& zone) const;
    // this - other, in seconds.
    double secondsSince(const DateTime& other) const;

    // Packed 64-bit form: bit 63 set (local date-time), bit 62 clear, bits 0..61 the UTC ticks.
    std::int64_t toPacked() const;
    // Bit 63 set: bits 0..61 are UTC ticks, converted to local time. Clear: bits 0..61 are the
    // local wall-clock ticks, taken without conversion.
    static DateTime fromPacked(std::int64_t packed, const TimeZone& zone);
    std::string toPackedText() const { return std::to_string(toPacked()); }
    // Parses the decimal text of a packed value; nullopt for anything that is not one.
    static std::optional<DateTime> fromPackedText(const std::string& text, const TimeZone& zone);

    // Local fields, for display and tests.
    struct Fields { int year, month, day, hour, minute, second; };
    Fields local() const;
    std::string toLocalString() const; // "YYYY-MM-DD HH:MM:SS"

    auto operator<=>(const DateTime& o) const { return m_utcTicks <=> o.m_utcTicks; }
    bool operator==(const DateTime& o) const { return m_utcTicks == o.m_utcTicks; }

private:
    std::int64_t m_utcTicks = 0;
    int m_offsetSeconds = 0;
};

// The source of "now".
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    virtual const TimeZone& zone() const = 0;
};

// The system clock in the system zone.
class SystemClock final : public Clock {
public:
    DateTime now() const override;
    const TimeZone& zone() const override { return m_zone; }

private:
    SystemTimeZone m_zone;
};

// A clock that stands still until moved; for tests and scripted runs.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start, std::shared_ptr<TimeZone> zone = nullptr);
    DateTime now() const override { return m_now; }
    const TimeZone& zone() const override { return *m_zone; }
    void set(DateTime t) { m_now = t; }
    void advanceSeconds(double s) { m_now = m_now.addSeconds(s, *m_zone); }

private:
    std::shared_ptr<TimeZone> m_zone;
    DateTime m_now;
};

} // namespace engine
