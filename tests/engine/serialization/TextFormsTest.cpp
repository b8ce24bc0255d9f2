/*
 * Checks the text forms of dates, durations and 64-bit integers, both writing and parsing. Shared
 * vectors give exact texts for known values, and the other tests cover which input the parsers
 * take, what they refuse and what happens at the ends of the range. Dates and durations are
 * compared as ticks of 100 nanoseconds; a date loses its fraction of a second when written, while
 * a duration keeps it.
 */
#include "engine/serialization/TextForms.h"

#include "support/SharedVectors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

using engine::DateTime;
using engine::TextForms;
using engine::TimeSpan;

namespace {
nlohmann::json LoadFormatVectors() { return testing_support::LoadSharedVectors("format-vectors.json"); }
}  // namespace

TEST(TextForms, VectorFilesAreReadFromInsideTheProjectTree) {
    // Both paths are made canonical first, so links and ".." steps cannot hide where a vector file
    // really lies.
    const auto root = std::filesystem::weakly_canonical(ROADWHEEL_SOURCE_DIR);
    for (const char* name : {"format-vectors.json", "nrbf-vectors.json"}) {
        const auto path = std::filesystem::weakly_canonical(testing_support::SharedVectorPath(name));
        const auto relative = path.lexically_relative(root);
        // A relative path that starts with ".." leaves the project tree, and an empty one means
        // that no relative path exists.
        EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << path;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

TEST(TextForms, SharedDateTimeVectorsWriteExactlyAndReadBack) {
    const auto vectors = LoadFormatVectors()["date_time"];
    ASSERT_FALSE(vectors.empty());
    for (const auto& vector : vectors) {
        // The vectors hold ticks as strings, so the full 64-bit value comes through without
        // passing through a JSON number.
        const std::int64_t ticks = std::stoll(vector["ticks"].get<std::string>());
        EXPECT_EQ(TextForms::FormatDateTime(DateTime::FromTicks(ticks)), vector["text"].get<std::string>());
        auto parsed = TextForms::ParseDateTime(vector["text"].get<std::string>());
        ASSERT_TRUE(parsed.HasValue()) << vector["text"];
        // The text stops at whole seconds, so the rest is taken off the expected value: 12,345,678
        // ticks read back as 10,000,000.
        EXPECT_EQ(parsed.Value().Ticks(), ticks - ticks % DateTime::kTicksPerSecond);
    }
}

TEST(TextForms, SharedDurationVectorsWriteExactlyAndReadBack) {
    const auto vectors = LoadFormatVectors()["duration"];
    ASSERT_FALSE(vectors.empty());
    for (const auto& vector : vectors) {
        const std::int64_t ticks = std::stoll(vector["ticks"].get<std::string>());
        EXPECT_EQ(TextForms::FormatTimeSpan(TimeSpan::FromTicks(ticks)), vector["text"].get<std::string>());
        auto parsed = TextForms::ParseTimeSpan(vector["text"].get<std::string>());
        ASSERT_TRUE(parsed.HasValue()) << vector["text"] << ": " << parsed.Error().message;
        EXPECT_EQ(parsed.Value().Ticks(), ticks);
    }
}

TEST(TextForms, SharedInt64VectorsWriteExactlyAndReadBack) {
    const auto vectors = LoadFormatVectors()["int64"];
    ASSERT_FALSE(vectors.empty());
    for (const auto& vector : vectors) {
        const std::int64_t value = std::stoll(vector["value"].get<std::string>());
        EXPECT_EQ(TextForms::FormatInt64(value), vector["text"].get<std::string>());
        EXPECT_EQ(TextForms::ParseInt64(vector["text"].get<std::string>()).Value(), value);
    }
}

TEST(TextForms, DateTimeFractionIsNotWrittenSoItReadsBackTruncated) {
    const DateTime withFraction = DateTime::FromCivil(2026, 1, 2, 3, 4, 5, 6'789'000);
    const std::string text = TextForms::FormatDateTime(withFraction);
    EXPECT_EQ(text, "01/02/2026 03:04:05");
    EXPECT_EQ(TextForms::ParseDateTime(text).Value(), DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
}

TEST(TextForms, DateTimeParserTakesTheInvariantFormsAndRejectsOthers) {
    // Outer spaces, a one-digit month and missing seconds are accepted; the seconds become 0.
    // February 29 is valid because 2024 is a leap year.
    EXPECT_EQ(TextForms::ParseDateTime(" 2/29/2024 7:08 ").Value(), DateTime::FromCivil(2024, 2, 29, 7, 8, 0));
    EXPECT_EQ(TextForms::ParseDateTime("12/31/1999").Value(), DateTime::FromCivil(1999, 12, 31, 0, 0, 0));
    // Day-first text of another locale does not parse, or reads as another date.
    EXPECT_FALSE(TextForms::ParseDateTime("23/12/2026 13:05:09").HasValue());
    // The month comes first, so this is February 1 and not January 2. Such a mix-up gives no
    // error, unlike the 23 above, which cannot be a month.
    EXPECT_EQ(TextForms::ParseDateTime("02/01/2026 03:04:05").Value(), DateTime::FromCivil(2026, 2, 1, 3, 4, 5));
    // Each text breaks one rule, such as year-first order, February 29 outside a leap year, hour
    // 24, a PM suffix, a two-digit year, minute 60 or month 0.
    for (const char* bad : {"", "2026-01-02 03:04:05", "02/29/2025 00:00:00", "01/02/2026 24:00:00", "01/02/2026 03:04:05 PM",
                            "1/2/26 3:04:05", "01/02/2026 03:60:00", "00/10/2026"}) {
        auto parsed = TextForms::ParseDateTime(bad);
        EXPECT_FALSE(parsed.HasValue()) << bad;
        if (!parsed) {
            EXPECT_EQ(parsed.Error().kind, engine::DecodeError::Kind::BadText);
        }
    }
}

TEST(TextForms, DurationParserTakesTheGeneralFormsAndRejectsOthers) {
    // A bare number counts days, whereas two parts are hours and minutes: 1:30 is 90 minutes, or
    // 5,400 seconds.
    EXPECT_EQ(TextForms::ParseTimeSpan("3").Value().Ticks(), 3 * DateTime::kTicksPerDay);
    EXPECT_EQ(TextForms::ParseTimeSpan(" 1:30 ").Value(), TimeSpan::FromSeconds(5400));
    EXPECT_EQ(TextForms::ParseTimeSpan("00:00:01.5").Value().Ticks(), 15'000'000);
    // Hours end at 23 and minutes and seconds at 59, a fraction has at most seven digits, and a
    // plus sign is refused here although ParseInt64 takes one.
    for (const char* bad : {"", "-", "24:00:00", "00:60:00", "00:00:60", "1.2.3", "00:00:00.12345678", "abc",
                            "10675199.02:48:05.4775808", "+1:00"}) {
        EXPECT_FALSE(TextForms::ParseTimeSpan(bad).HasValue()) << bad;
    }
}

TEST(TextForms, DurationsPastTheTickRangeFailInsteadOfWrapping) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ticks;  // nothing: must fail
    };
    // The negative side reaches one tick further than the positive, as in any 64-bit signed
    // integer. 21,350,400 days are 18,446,745,600,000,000,000 ticks, just over 2^64; wrapped, they
    // would look like a valid duration of under two days.
    const Case cases[] = {
        {"10675199.02:48:05.4775807", std::numeric_limits<std::int64_t>::max()},
        {"-10675199.02:48:05.4775808", std::numeric_limits<std::int64_t>::min()},
        {"10675199.02:48:05.4775808", std::nullopt},
        {"-10675199.02:48:05.4775809", std::nullopt},
        {"10675200", std::nullopt},
        {"10675200.00:00:00", std::nullopt},
        // Eight day digits whose ticks wrap the unsigned range to a small value.
        {"21350400", std::nullopt},
        {"21350400.00:00:00", std::nullopt},
        {"99999999.23:59:59.9999999", std::nullopt},
        {"-99999999", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = TextForms::ParseTimeSpan(c.text);
        if (c.ticks) {
            ASSERT_TRUE(parsed.HasValue()) << c.text;
            EXPECT_EQ(parsed.Value().Ticks(), *c.ticks) << c.text;
        } else {
            // The streamed message is evaluated only if the check fails, so Value() is read only
            // when there is a value.
            EXPECT_FALSE(parsed.HasValue()) << c.text << " read as " << parsed.Value().Ticks();
        }
    }
}

TEST(TextForms, Int64ParserAllowsWhiteSpaceAndOneSignOnly) {
    // White space at both ends, tabs included, and a leading plus are accepted.
    EXPECT_EQ(TextForms::ParseInt64("  +17\t").Value(), 17);
    EXPECT_EQ(TextForms::ParseInt64("-0").Value(), 0);
    // The two long numbers lie one past each end of the 64-bit range, so they must fail rather
    // than wrap or stop at the limit.
    for (const char* bad : {"", " ", "-", "1 2", "1,000", "0x10", "9223372036854775808", "-9223372036854775809", "--1", "1.0"}) {
        auto parsed = TextForms::ParseInt64(bad);
        EXPECT_FALSE(parsed.HasValue()) << bad;
    }
}
