/*
 * Checks how typed preference values become stored texts and come back, and how objects do the
 * same through JSON. The static calls work on the running engine's store, so each preference test
 * builds the engine first. Tests then compare two views of one key: Store() shows the raw text and
 * the getters show the decoded value. A getter returns either a value or a DecodeError, so a
 * default stands in for an absent key but not for a damaged one.
 */
#include "DataTestFixture.h"

#include "engine/serialization/Base64.h"
#include "game/data/ExtendedJson.h"
#include "game/data/ExtendedPreferences.h"

using engine::DateTime;
using engine::DecodeError;
using engine::TimeSpan;
using game::ExtendedPreferences;

class ExtendedPreferencesTest : public DataTest {};

TEST_F(ExtendedPreferencesTest, AbsentKeysGiveTheDefaultsWithoutCreatingTheKey) {
    Engine();
    EXPECT_EQ(ExtendedPreferences::GetLong("l", -5).Value(), -5);
    EXPECT_EQ(ExtendedPreferences::GetDateTime("d").Value().Ticks(), 0);
    EXPECT_EQ(ExtendedPreferences::GetTimeSpan("t").Value().Ticks(), 0);
    EXPECT_TRUE(ExtendedPreferences::GetList<std::int32_t>("list").Value().empty());
    EXPECT_TRUE((ExtendedPreferences::GetDictionary<std::string, std::int32_t>("dict").Value().empty()));
    // Asking for a default must not save it, or an absent key could no longer be told from a
    // stored one.
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(ExtendedPreferencesTest, ValuesAreStoredAsTheirTextForms) {
    Engine();
    ExtendedPreferences::SetLong("l", -42);
    // The last argument, 1234, is a part finer than a second. The text stops at whole seconds, so
    // the value read back below equals the same date built without it.
    ExtendedPreferences::SetDateTime("d", DateTime::FromCivil(2026, 12, 23, 13, 5, 9, 1234));
    ExtendedPreferences::SetTimeSpan("zero", TimeSpan());
    // Minus 90 seconds is written as one minute and thirty seconds with a single sign in front of
    // the whole text.
    ExtendedPreferences::SetTimeSpan("negative", TimeSpan::FromSeconds(-90));
    EXPECT_EQ(Store().GetString("l"), "-42");
    EXPECT_EQ(Store().GetString("d"), "12/23/2026 13:05:09");
    EXPECT_EQ(Store().GetString("zero"), "00:00:00");
    EXPECT_EQ(Store().GetString("negative"), "-00:01:30");
    EXPECT_EQ(ExtendedPreferences::GetLong("l", 0).Value(), -42);
    EXPECT_EQ(ExtendedPreferences::GetDateTime("d").Value(), DateTime::FromCivil(2026, 12, 23, 13, 5, 9));
    EXPECT_EQ(ExtendedPreferences::GetTimeSpan("negative").Value(), TimeSpan::FromSeconds(-90));
}

TEST_F(ExtendedPreferencesTest, ListKeepsItsOrderAndItsTextCoversTheZeroFill) {
    Engine();
    ExtendedPreferences::SetList<std::int32_t>("list", {5, -1, 3});
    EXPECT_EQ(ExtendedPreferences::GetList<std::int32_t>("list").Value(), (std::vector<std::int32_t>{5, -1, 3}));
    // Decoding the raw text shows its true size. The 35 bytes after the records are part of what
    // is stored, so a reader has to accept zeros behind the last record.
    const auto bytes = engine::Base64::Decode(Store().GetString("list")).Value();
    EXPECT_EQ(bytes.size(), 256u);  // 221 bytes of records, then zeros
    // The keys are given out of alphabetical order, so a container that sorts them would fail the
    // comparison.
    ExtendedPreferences::SetDictionary<std::string, std::int32_t>("dict", {{"b", 2}, {"a", 1}});
    EXPECT_EQ((ExtendedPreferences::GetDictionary<std::string, std::int32_t>("dict").Value()),
              (engine::KeyValueList<std::string, std::int32_t>{{"b", 2}, {"a", 1}}));
}

TEST_F(ExtendedPreferencesTest, DictionaryWithARepeatedKeyIsRefusedAndNothingIsWritten) {
    Engine();
    // A good value is stored first, so the test can show that a refused write leaves the old text
    // in place.
    ExtendedPreferences::SetDictionary<std::string, std::int32_t>("kept", {{"x", 1}});
    const std::string kept = Store().GetString("kept");
    engine::LogCapture log;
    // Pairs are counted from 0: a is pair 0, b is pair 1, and the second a is pair 2, which is the
    // one the message names.
    EXPECT_FALSE((ExtendedPreferences::SetDictionary<std::string, std::int32_t>("kept", {{"a", 1}, {"b", 2}, {"a", 3}})));
    // Both pairs are identical here and are still refused, because the key alone decides.
    EXPECT_FALSE((ExtendedPreferences::SetDictionary<std::int32_t, std::string>("fresh", {{7, "x"}, {7, "x"}})));
    EXPECT_EQ(log.Texts(engine::LogKind::Error),
              (std::vector<std::string>{"\"kept\" is not written: pair 2 repeats the key a of an earlier pair",
                                        "\"fresh\" is not written: pair 1 repeats the key 7 of an earlier pair"}));
    EXPECT_EQ(Store().GetString("kept"), kept);
    EXPECT_FALSE(Store().HasKey("fresh"));
}

// One damaged text and the kind of error it must give; the name only labels a failing case.
struct BadStoredCase {
    const char* name;
    std::string stored;
    DecodeError::Kind kind;
};

TEST_F(ExtendedPreferencesTest, UndecodableStoredTextsAreErrorsAndStayStored) {
    Engine();
    std::vector<std::uint8_t> bytes = engine::Base64::Decode(ExtendedPreferences::Serialize(std::vector<std::int32_t>{3, 1})).Value();
    // Cutting the bytes and encoding them again keeps the Base64 valid, so this case gets past the
    // first decoding step and fails in the stream reader.
    bytes.resize(100);
    const std::string truncated = engine::Base64::Encode(bytes);
    const std::vector<BadStoredCase> cases = {
        {"not Base64", "%%%not base64%%%", DecodeError::Kind::BadBase64},
        {"Base64 of garbage", "R2FyYmFnZSBieXRlcw==", DecodeError::Kind::BadStream},
        {"truncated stream", truncated, DecodeError::Kind::BadStream},
    };
    for (const auto& c : cases) {
        Store().SetString("list", c.stored);
        auto list = ExtendedPreferences::GetList<std::int32_t>("list");
        ASSERT_FALSE(list.HasValue()) << c.name;
        EXPECT_EQ(list.Error().kind, c.kind) << c.name;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the key.
        EXPECT_EQ(list.Error().message.rfind("\"list\": ", 0), 0u) << list.Error().message;
        EXPECT_EQ(Store().GetString("list"), c.stored) << c.name;
    }
    // The text starts with a number, but the whole of it must parse. The caller's default of 7 is
    // not used in its place.
    Store().SetString("l", "12abc");
    EXPECT_EQ(ExtendedPreferences::GetLong("l", 7).Error().message, "\"l\": \"12abc\" is not a 64-bit integer");
    // The text form puts the month first, so 23 is read as a month and refused.
    Store().SetString("d", "23/12/2026 13:05:09");
    EXPECT_EQ(ExtendedPreferences::GetDateTime("d").Error().kind, DecodeError::Kind::BadText);
    // The hours part must stay below 24; longer spans carry a separate day part.
    Store().SetString("t", "25:00:00");
    EXPECT_EQ(ExtendedPreferences::GetTimeSpan("t").Error().kind, DecodeError::Kind::BadText);
}

TEST_F(ExtendedPreferencesTest, AKeyHoldingAnotherKindIsATypeMismatch) {
    Engine();
    // Writing through the store directly puts an integer under a key that the getter expects to
    // hold text.
    Store().SetInt("l", 3);
    auto value = ExtendedPreferences::GetLong("l", 0);
    ASSERT_FALSE(value.HasValue());
    EXPECT_EQ(value.Error().kind, DecodeError::Kind::TypeMismatch);
    EXPECT_EQ(value.Error().message, "\"l\" holds an integer, not a stored text");
    // The stored stream is sound but holds strings, so asking for integers is a mismatch of types
    // and not a damaged stream.
    ExtendedPreferences::SetList<std::string>("strings", {"a"});
    EXPECT_EQ(ExtendedPreferences::GetList<std::int32_t>("strings").Error().kind, DecodeError::Kind::TypeMismatch);
}

namespace {
struct Point {
    int x = 0;
    std::string label;
    bool operator==(const Point&) const = default;
};
// The JSON library finds this pair of functions by argument-dependent lookup, so they must stay in
// the same namespace as Point.
void to_json(nlohmann::json& json, const Point& point) { json = {{"x", point.x}, {"label", point.label}}; }
void from_json(const nlohmann::json& json, Point& point) {
    json.at("x").get_to(point.x);
    json.at("label").get_to(point.label);
}
}  // namespace

TEST(ExtendedJson, ObjectsBecomeCompactTextsAndBack) {
    const std::vector<Point> points = {{1, "a"}, {-2, "b c"}};
    const auto texts = game::ExtendedJson::ToJsonEnumerable(points);
    // The library keeps object members sorted by key, so label comes before x although to_json
    // lists x first.
    EXPECT_EQ(texts, (std::vector<std::string>{R"({"label":"a","x":1})", R"({"label":"b c","x":-2})"}));
    EXPECT_EQ(game::ExtendedJson::FromJsonEnumrable<Point>(texts).Value(), points);
    // Texts are counted from 0, so the broken second one is reported as text 1. One bad text fails
    // the whole call, and the good first object is not returned.
    auto bad = game::ExtendedJson::FromJsonEnumrable<Point>({R"({"x":1,"label":"a"})", "{broken"});
    ASSERT_FALSE(bad.HasValue());
    EXPECT_EQ(bad.Error().message.rfind("JSON text 1: ", 0), 0u);
}
