/*
 * Converts between a count of ticks since 0001-01-01 and calendar fields, and reads the local
 * clock into the same form. Both directions count years from March, which puts the leap day at the
 * end of the year and lets plain integer division find months and years.
 */
#include "engine/serialization/DateTime.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400;  // year >= 1, so y >= 0
    const std::int64_t yearOfEra = y - era * 400;
    // March is month 0 and February month 11. The 153 stands for the days of five months from
    // March: April 1 gives (153 + 2) / 5 = 31.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The algorithm counts from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + dayOfEra - 306;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly.
int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks) {
    const std::int64_t days = DaysFromCivil(year, month, day);
    const std::int64_t seconds = std::int64_t(hour) * 3600 + minute * 60 + second;
    return FromTicks(days * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks);
}

DateTime::Civil DateTime::ToCivil() const {
    const std::int64_t days = m_ticks / kTicksPerDay + 306;  // back to the 0000-03-01 count
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the final 1 it would give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 / 153 =
    // 1, April.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    Civil civil{};
    civil.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    civil.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
    const std::int64_t timeTicks = m_ticks % kTicksPerDay;
    const std::int64_t seconds = timeTicks / kTicksPerSecond;
    civil.hour = static_cast<int>(seconds / 3600);
    civil.minute = static_cast<int>(seconds / 60 % 60);
    civil.second = static_cast<int>(seconds % 60);
    civil.fractionTicks = timeTicks % kTicksPerSecond;
    return civil;
}

DateTime DateTime::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    // One tick is 100 nanoseconds.
    const auto fraction = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count() / 100;
    // tm counts years from 1900 and months from 0. A leap second is held at 59, and a negative
    // fraction, possible if to_time_t rounds up, becomes 0.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec > 59 ? 59 : local.tm_sec, fraction < 0 ? 0 : fraction);
}

}  // namespace engine
