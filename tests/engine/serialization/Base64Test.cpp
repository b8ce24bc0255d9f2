/*
 * Checks Base64 in both directions: known pairs, a round trip of the 256 byte values, skipped
 * white space and the exact error text for malformed input. Decode returns a result that holds
 * either bytes or an error, so tests check HasValue before reading one that may have failed.
 */
#include "engine/serialization/Base64.h"

#include <gtest/gtest.h>

using engine::Base64;

namespace {
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
}  // namespace

TEST(Base64, EncodesTheStandardTestStrings) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.HasValue()) << encoded;
        EXPECT_EQ(decoded.Value(), Bytes(plain));
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all(256);
    // The counter is an int because a byte counter would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)).Value(), all);
}

TEST(Base64, SkipsWhiteSpaceBetweenCharacters) { EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy ").Value(), Bytes("foobar")); }

TEST(Base64, RejectsMalformedTextWithTheReason) {
    // Offsets count from 0: in "Zm9v!" the '!' is character 33 at offset 4. In "Z===" padding
    // begins at offset 1, too early, since even one byte needs two characters.
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v!", "character 33 at offset 4 is not Base64"},
        {"Zm9", "length is not a multiple of four (3 characters left over)"},
        {"Z===", "misplaced padding at offset 1"},
        {"Zg==Zm9v", "data after padding at offset 4"},
        {"Zg=v", "data after padding at offset 3"},
    };
    for (const auto& [text, message] : cases) {
        auto decoded = Base64::Decode(text);
        ASSERT_FALSE(decoded.HasValue()) << text;
        EXPECT_EQ(decoded.Error().kind, engine::DecodeError::Kind::BadBase64);
        EXPECT_EQ(decoded.Error().message, message);
    }
}
