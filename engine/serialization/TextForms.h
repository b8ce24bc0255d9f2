#pragma once

#include "engine/serialization/DateTime.h"
#include "engine/serialization/DecodeResult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The stored text forms of values the preference store has no type for. The invariant locale
// is used throughout, for writing and reading alike, so saved progress reads the same
// whatever the device's language.
class TextForms {
public:
    // Decimal: optional minus sign, digits, no group separators ("-42").
    static std::string FormatInt64(std::int64_t value);
    // Leading and trailing white space and one leading sign allowed; anything else, or a value
    // out of range, is a BadText error.
    static DecodeResult<std::int64_t> ParseInt64(std::string_view text);

    // "MM/dd/yyyy HH:mm:ss"; the fraction of a second is not written.
    static std::string FormatDateTime(DateTime value);
    // Month/day/year with one or two digit month and day and a four-digit year, optionally
    // followed by a blank and H:mm[:ss[.fraction]] (24-hour); surrounding white space allowed.
    // A date alone means midnight. Impossible dates and times are BadText errors.
    static DecodeResult<DateTime> ParseDateTime(std::string_view text);

    // Constant form: [-][d.]hh:mm:ss[.fffffff], the day part only when not zero and the
    // fraction only when not zero ("1.02:03:04.5000000", "00:01:30", "-00:00:00.0000001").
    static std::string FormatTimeSpan(TimeSpan value);
    // [ws][-]{ d | [d.]h:mm[:ss[.f...]] }[ws], hours 0-23, minutes and seconds 0-59, up to
    // seven fraction digits; out of range is a BadText error.
    static DecodeResult<TimeSpan> ParseTimeSpan(std::string_view text);
};

}  // namespace engine
