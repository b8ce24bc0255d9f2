#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A calendar date and time without a zone: 100-nanosecond ticks since 0001-01-01 00:00:00
// (proleptic Gregorian), from 0 up to the last tick of 9999-12-31.
class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // Ticks outside [0, kMaxTicks] are clamped into the range.
    static constexpr DateTime FromTicks(std::int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks);
    }
    // Fields are expected in their calendar ranges (checked by the caller); the fraction is in ticks.
    static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks = 0);
    // The local wall-clock time now.
    static DateTime Now();

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr auto operator<=>(const DateTime&) const = default;

    struct Civil {
        int year, month, day, hour, minute, second;
        std::int64_t fractionTicks;
    };
    Civil ToCivil() const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    constexpr explicit DateTime(std::int64_t ticks) : m_ticks(ticks) {}
    std::int64_t m_ticks = 0;
};

// A signed duration in 100-nanosecond ticks.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerSecond = DateTime::kTicksPerSecond;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return TimeSpan(seconds * kTicksPerSecond); }

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}
    std::int64_t m_ticks = 0;
};

}  // namespace engine
