// The stored number, duration and date-time texts: integers and whole days are compared with a
// parser of wider range; every text that parses formats back to a text that parses the same,
// and every tick count formats to a text that parses back to it.
#include "FuzzCheck.h"
#include "engine/serialization/TextForms.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Wide = __int128;

std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// [ws][sign]digits[ws] in 128 bits (at most maxDigits digits, leading zeros counted); nothing
// when the text is not that. Values past 10^30 stay at 10^30.
std::optional<Wide> WideInteger(std::string_view text, bool allowPlus, std::size_t maxDigits = std::string_view::npos) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || (allowPlus && text.front() == '+'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    Wide value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > Wide(1'000'000'000'000'000) * 1'000'000'000'000) value = Wide(1'000'000'000'000'000) * 1'000'000'000'000;
    }
    return negative ? -value : value;
}

bool FitsInt64(Wide value) { return value >= INT64_MIN && value <= INT64_MAX; }

void CheckInt64(std::string_view text) {
    auto parsed = engine::TextForms::ParseInt64(text);
    auto wide = WideInteger(text, true);
    bool expected = wide && FitsInt64(*wide);
    FUZZ_CHECK(static_cast<bool>(parsed) == expected);
    if (!parsed) return;
    FUZZ_CHECK(parsed.Value() == *wide);
    auto again = engine::TextForms::ParseInt64(engine::TextForms::FormatInt64(parsed.Value()));
    FUZZ_CHECK(again && again.Value() == parsed.Value());
}

void CheckTimeSpan(std::string_view text) {
    auto parsed = engine::TextForms::ParseTimeSpan(text);
    // A whole number of days alone (the form takes up to eight digits).
    if (auto days = WideInteger(text, false, 8)) {
        Wide ticks = *days * (Wide(86'400) * engine::TimeSpan::kTicksPerSecond);
        FUZZ_CHECK(static_cast<bool>(parsed) == FitsInt64(ticks));
        if (parsed) FUZZ_CHECK(parsed.Value().Ticks() == ticks);
    }
    if (!parsed) return;
    auto again = engine::TextForms::ParseTimeSpan(engine::TextForms::FormatTimeSpan(parsed.Value()));
    FUZZ_CHECK(again && again.Value() == parsed.Value());
}

void CheckDateTime(std::string_view text) {
    auto parsed = engine::TextForms::ParseDateTime(text);
    if (!parsed) return;
    // The written form drops the fraction of a second.
    std::int64_t ticks = parsed.Value().Ticks();
    auto again = engine::TextForms::ParseDateTime(engine::TextForms::FormatDateTime(parsed.Value()));
    FUZZ_CHECK(again && again.Value().Ticks() == ticks - ticks % engine::DateTime::kTicksPerSecond);
}

void CheckTicks(std::int64_t ticks) {
    auto span = engine::TextForms::ParseTimeSpan(engine::TextForms::FormatTimeSpan(engine::TimeSpan::FromTicks(ticks)));
    FUZZ_CHECK(span && span.Value().Ticks() == ticks);
    engine::DateTime date = engine::DateTime::FromTicks(ticks);
    auto back = engine::TextForms::ParseDateTime(engine::TextForms::FormatDateTime(date));
    FUZZ_CHECK(back && back.Value().Ticks() == date.Ticks() - date.Ticks() % engine::DateTime::kTicksPerSecond);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckInt64(text);
    CheckTimeSpan(text);
    CheckDateTime(text);
    if (size >= sizeof(std::int64_t)) {
        std::int64_t ticks = 0;
        std::memcpy(&ticks, data, sizeof ticks);
        CheckTicks(ticks);
    }
    return 0;
}
