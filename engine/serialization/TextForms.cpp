/*
 * Converts 64-bit integers, date-times and durations to text and back. The formatters write one
 * fixed form; the parsers are more lenient, trimming white space and accepting shorter fields, but
 * they must consume the whole trimmed text and check every range before building a value.
 * Date-times and durations are read field by field through a cursor that moves only forward, and
 * malformed text comes back as a BadText error quoting the input.
 */
#include "engine/serialization/TextForms.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

namespace engine {

namespace {

// One tick is 100 nanoseconds. The constants are unsigned to match the unsigned magnitudes that
// the duration code computes with.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::uint64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::uint64_t kTicksPerDay = 24 * kTicksPerHour;

// Tab to carriage return is one contiguous range that also covers line feed, vertical tab and form
// feed. Unlike std::isspace, this does not depend on the locale.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

DecodeError TextError(std::string_view what, std::string_view text) {
    return MakeDecodeError(DecodeError::Kind::BadText, fmt::format("\"{}\" is not {}", text, what));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the digits and separators of a date-time or duration text.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_at == m_text.size(); }
    bool Peek(char c) const { return !AtEnd() && m_text[m_at] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++m_at;
        return true;
    }
    // Between minDigits and maxDigits decimal digits.
    std::optional<std::uint64_t> Number(std::size_t minDigits, std::size_t maxDigits) {
        std::uint64_t value = 0;
        std::size_t count = 0;
        while (!AtEnd() && IsDigit(m_text[m_at]) && count < maxDigits) {
            value = value * 10 + static_cast<std::uint64_t>(m_text[m_at] - '0');
            ++m_at;
            ++count;
        }
        // A digit left over after maxDigits is an error, not the start of the next field:
        // Number(1, 2) on "123" fails instead of giving 12. The cursor has moved by then, so
        // callers give up rather than retry.
        if (count < minDigits || (!AtEnd() && IsDigit(m_text[m_at]))) return std::nullopt;
        return value;
    }
    // Up to seven fraction digits as ticks (".5" is 5,000,000 ticks).
    std::optional<std::uint64_t> FractionTicks() {
        const std::size_t start = m_at;
        auto digits = Number(1, 7);
        if (!digits) return std::nullopt;
        std::uint64_t ticks = *digits;
        // Scales by the digits consumed, not by the value, so leading zeros count: ".05" reads as
        // 5 from two digits and is multiplied by ten five times, giving 500,000 ticks.
        for (std::size_t count = m_at - start; count < 7; ++count) ticks *= 10;
        return ticks;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

std::string TextForms::FormatInt64(std::int64_t value) { return fmt::format("{}", value); }

DecodeResult<std::int64_t> TextForms::ParseInt64(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return TextError("a 64-bit integer", text);
    // The negative side reaches one further than the positive, so the sign must be known before
    // the digits are checked.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return TextError("a 64-bit integer", text);
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the magnitude cannot overflow. For a positive number at
        // 922337203685477580, a next digit 7 gives a bound of 922337203685477580 and passes; 8
        // lowers the bound to ...579 and fails.
        if (magnitude > (limit - digit) / 10) return TextError("a 64-bit integer in range", text);
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<std::int64_t>(magnitude);
    // 2^63 has no positive signed counterpart to negate, so the minimum is returned directly.
    return magnitude == (std::uint64_t(1) << 63) ? std::numeric_limits<std::int64_t>::min()
                                                 : -static_cast<std::int64_t>(magnitude);
}

// Writes whole seconds only: a value with a fraction of a second does not come back equal through
// ParseDateTime.
std::string TextForms::FormatDateTime(DateTime value) {
    const DateTime::Civil civil = value.ToCivil();
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", civil.month, civil.day, civil.year, civil.hour,
                       civil.minute, civil.second);
}

DecodeResult<DateTime> TextForms::ParseDateTime(std::string_view text) {
    constexpr std::string_view what = "a date-time (MM/dd/yyyy HH:mm:ss)";
    Scanner scan(Trim(text));
    auto month = scan.Number(1, 2);
    if (!month || !scan.Take('/')) return TextError(what, text);
    auto day = scan.Number(1, 2);
    if (!day || !scan.Take('/')) return TextError(what, text);
    auto year = scan.Number(4, 4);
    if (!year) return TextError(what, text);
    std::uint64_t hour = 0, minute = 0, second = 0, fraction = 0;
    // The time is optional and defaults to midnight. Trailing spaces were trimmed already, so a
    // space here means that at least hours and minutes must follow.
    if (scan.Take(' ')) {
        while (scan.Take(' ')) {
        }
        auto h = scan.Number(1, 2);
        if (!h || !scan.Take(':')) return TextError(what, text);
        auto m = scan.Number(2, 2);
        if (!m) return TextError(what, text);
        hour = *h;
        minute = *m;
        if (scan.Take(':')) {
            auto s = scan.Number(2, 2);
            if (!s) return TextError(what, text);
            second = *s;
            if (scan.Take('.')) {
                auto f = scan.FractionTicks();
                if (!f) return TextError(what, text);
                fraction = *f;
            }
        }
    }
    if (!scan.AtEnd()) return TextError(what, text);
    // The order matters: the month is known to be 1 to 12 before DaysInMonth is asked about it.
    // 02/30/2024 passes the scan and fails here.
    const bool dateValid = *year >= 1 && *month >= 1 && *month <= 12 && *day >= 1 &&
                           *day <= static_cast<std::uint64_t>(DateTime::DaysInMonth(static_cast<int>(*year), static_cast<int>(*month)));
    if (!dateValid || hour > 23 || minute > 59 || second > 59) return TextError("a valid date-time", text);
    return DateTime::FromCivil(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day),
                               static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second),
                               static_cast<std::int64_t>(fraction));
}

// Splits the magnitude into fields and puts the sign in front. Days and fraction appear only when
// nonzero, the fraction with all seven digits: minus 90061.5 seconds becomes
// "-1.01:01:01.5000000".
std::string TextForms::FormatTimeSpan(TimeSpan value) {
    const bool negative = value.Ticks() < 0;
    // The magnitude of the most negative duration does not fit a signed value.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.Ticks()) : static_cast<std::uint64_t>(value.Ticks());
    const std::uint64_t days = magnitude / kTicksPerDay;
    const std::uint64_t hours = magnitude / kTicksPerHour % 24;
    const std::uint64_t minutes = magnitude / kTicksPerMinute % 60;
    const std::uint64_t seconds = magnitude / kTicksPerSecond % 60;
    const std::uint64_t fraction = magnitude % kTicksPerSecond;
    std::string text = negative ? "-" : "";
    if (days != 0) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction != 0) text += fmt::format(".{:07}", fraction);
    return text;
}

DecodeResult<TimeSpan> TextForms::ParseTimeSpan(std::string_view text) {
    constexpr std::string_view what = "a duration ([-][d.]hh:mm:ss[.fffffff])";
    Scanner scan(Trim(text));
    const bool negative = scan.Take('-');
    // What this number means depends on what follows: "5" is five days, "5:30" five hours and a
    // half, "5.3:30" five days, three hours and a half. It may have eight digits because the
    // longest duration has 10675199 days.
    auto first = scan.Number(1, 8);
    if (!first) return TextError(what, text);
    std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (scan.AtEnd()) {
        days = *first;  // a bare number is whole days
    } else {
        if (scan.Take('.')) {
            days = *first;
            auto h = scan.Number(1, 2);
            if (!h) return TextError(what, text);
            hours = *h;
        } else {
            hours = *first;
        }
        if (!scan.Take(':')) return TextError(what, text);
        auto m = scan.Number(1, 2);
        if (!m) return TextError(what, text);
        minutes = *m;
        if (scan.Take(':')) {
            auto s = scan.Number(1, 2);
            if (!s) return TextError(what, text);
            seconds = *s;
            if (scan.Take('.')) {
                auto f = scan.FractionTicks();
                if (!f) return TextError(what, text);
                fraction = *f;
            }
        }
        if (!scan.AtEnd()) return TextError(what, text);
    }
    // Also applies to hours without a day part, so "24:00" is refused; a full day is written
    // "1.00:00".
    if (hours > 23 || minutes > 59 || seconds > 59) return TextError("a duration with fields in range", text);
    // Eight day digits can overflow even the unsigned range, so the days are bounded before they
    // are multiplied; the rest of a day then cannot carry the sum past the unsigned range.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    if (days > limit / kTicksPerDay) return TextError("a duration in range", text);
    const std::uint64_t magnitude = days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                                    seconds * kTicksPerSecond + fraction;
    // The day bound alone is not enough: 10675199.03:00:00 passes it, yet the positive range ends
    // at 10675199.02:48:05.4775807.
    if (magnitude > limit) return TextError("a duration in range", text);
    // Negates while still unsigned, where wrapping is well defined; 2^63 maps to itself and
    // becomes the signed minimum.
    const std::int64_t ticks = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return TimeSpan::FromTicks(ticks);
}

}  // namespace engine
