/*
 * Checks the quick JSON reader against the general parser on the same text. What the reader
 * accepts must dump exactly as the general parser's document does. What it declines must still go
 * through ContentLoader::Parse, which gives that same document or throws ContentError. The last
 * test works one level lower: it skims single values and then asks the same reader, through Take
 * and AtEnd, where it stopped.
 */
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentError.h"
#include "engine/content/QuickJsonReader.h"
#include "engine/content/ResourceFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::json;

// dump() tells apart what == does not: 1, 1u and 1.0, and every distinct double.
void ExpectSameDocument(const std::string& text) {
    // An empty result means the reader declined. The assertion leaves only this helper, so a
    // caller's loop goes on to its next text.
    std::optional<Json> quick = engine::QuickJsonReader::Read(text);
    ASSERT_TRUE(quick.has_value()) << text.substr(0, 200);
    EXPECT_EQ(quick->dump(), Json::parse(text).dump()) << text.substr(0, 200);
}

TEST(QuickJsonReaderTest, BuildsTheGeneralParsersDocumentForPlainContent) {
    // The number rows sit on limits. 18446744073709551615 is the largest unsigned 64-bit integer,
    // and 9007199254740993.0 is 2^53 + 1, which no double holds, so both parsers must round it
    // alike. -0 is an integer and dumps as 0, while -0.0 keeps its sign.
    const char* cases[] = {
        R"({"objects": [{"name": "Car", "position": [1, -2, 3.5], "active": false, "tag": null}]})",
        " \t\r\n[ ]  ",
        "{}",
        R"({"b": 1, "a": 2, "b": 3})",  // a repeated key keeps its last value
        "[0, -0, -0.0, 1e5, 1E-5, 2.5e+3, 18446744073709551615, -9223372036854775808, 9223372036854775807]",
        "[0.1, 0.30000000000000004, 1.7976931348623157e308, 4.9e-324, 123456789012345678]",
        // Short decimals and the lengths around where they stop being short.
        "[-0.0, 0.95, -6.99, 0.000000000000001, 999999999999999.0, 99999999999999.95, 1234567890123456.7]",
        "[9007199254740993.0, 0.1000000000000000055511151231257827, -123456789012345.6, 0.0000000000000001]",
        R"([[[[]]], [{}], {"x": [{"y": []}]}, true, false, null, "", "plain ascii ~!@#"])",
        "42",
    };
    for (const char* text : cases) ExpectSameDocument(text);

    // Numbers as content writers print them, at every precision.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::string many = "[";
    for (int i = 0; i < 4000; ++i) {
        char number[64];
        // The precision runs from 1 to 17 and starts again; 17 significant digits tell any two
        // doubles apart. %g picks plain or exponent form by size, and at low precision may print a
        // bare integer such as 5, so all three notations get mixed.
        std::snprintf(number, sizeof number, "%.*g", 1 + i % 17, mantissa(random) * std::pow(10.0, exponent(random)));
        many += (i == 0 ? "" : ",") + std::string(number);
    }
    ExpectSameDocument(many + "]");
}

TEST(QuickJsonReaderTest, ReadsEveryShippedContentFileItself) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ROADWHEEL_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        // The helper's own message shows only the start of the text, so the path is what tells
        // which file failed.
        SCOPED_TRACE(entry.path().string());
        ExpectSameDocument(engine::ReadTextFile(entry.path()));
        ++files;
    }
    // Without a count, an empty or wrong folder would pass with nothing compared.
    EXPECT_GT(files, 100);
}

TEST(QuickJsonReaderTest, DeclinesWhatItDoesNotReadPlainlyAndTheLoaderStillParsesOrRefusesIt) {
    struct Case {
        std::string text;
        bool valid;  // for the general parser
    };
    // The valid rows are good JSON that the reader leaves alone: escapes, bytes beyond ASCII, 300
    // nested arrays, integers wider than 64 bits and 1e-400, which is too small for a double.
    // 1e900 is too large for one, and there the general parser refuses as well.
    const Case cases[] = {
        {R"({"a": "line\nbreak"})", true},
        {"[\"caf\xc3\xa9\"]", true},
        {"\xef\xbb\xbf{}", true},  // byte-order mark
        {std::string(300, '[') + std::string(300, ']'), true},
        {"[123456789012345678901234567890]", true},
        {"[-123456789012345678901234567890]", true},
        {"[1e-400]", true},
        {"", false},
        {"[1,]", false},
        {R"({"a" 1})", false},
        {R"({"a": 1,})", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[+1]", false},
        {"[-]", false},
        {"[1e]", false},
        {"[tru]", false},
        {"[1] x", false},
        {"[1e900]", false},
        {"[\"a\x01\"]", false},
        {"[\"\xff\"]", false},
        {R"(["open)", false},
        {"{'a': 1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_FALSE(engine::QuickJsonReader::Read(c.text).has_value());
        if (c.valid) {
            EXPECT_EQ(engine::ContentLoader::Parse(c.text, "f.json").dump(), Json::parse(c.text).dump());
        } else {
            // The loader must throw its own error type; the JSON library's exception would fail
            // here.
            EXPECT_THROW(engine::ContentLoader::Parse(c.text, "f.json"), engine::ContentError);
        }
    }
}

TEST(QuickJsonReaderTest, SkimsAValueToItsWholeTextAndStopsAfterIt) {
    struct Case {
        const char* text;
        const char* skimmed;
        char next;  // what the reader is at afterwards ('\0': the end)
    };
    // White space before the value is left out of the skimmed text, but white space inside it
    // stays. A bracket within a string closes nothing, and an escaped quote does not end its
    // string, even though Read declines escapes.
    const Case cases[] = {
        {" [ 1,\n 2 ]", "[ 1,\n 2 ]", '\0'},
        {"\"a b\" ,", "\"a b\"", ','},
        {R"({"k" : [1 , "x]y"], "n": {}}])", R"({"k" : [1 , "x]y"], "n": {}})", ']'},
        {"12 ,", "12", ','},
        {"-1.5e3}", "-1.5e3", '}'},
        {R"("a\"b" x)", R"("a\"b")", 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::QuickJsonReader reader(c.text);
        std::string_view skimmed;
        ASSERT_TRUE(reader.SkimValue(skimmed));
        EXPECT_EQ(skimmed, c.skimmed);
        if (c.next == '\0') {
            EXPECT_TRUE(reader.AtEnd());
        } else {
            // In a row such as "12 ," a space lies between the value and the comma, so the skim or
            // Take has to pass over it.
            EXPECT_TRUE(reader.Take(c.next));
        }
    }
    std::string_view skimmed;
    EXPECT_FALSE(engine::QuickJsonReader("\"open").SkimValue(skimmed));
    EXPECT_FALSE(engine::QuickJsonReader("  ").SkimValue(skimmed));
    // Longer than the limit: no end found, though the text goes on to one.
    EXPECT_FALSE(engine::QuickJsonReader("[1, 2]").SkimValue(skimmed, 4));
    // Five digits against a limit of 3; the string below is eight characters with its quotes,
    // against 5.
    EXPECT_FALSE(engine::QuickJsonReader("12345,").SkimValue(skimmed, 3));
    EXPECT_FALSE(engine::QuickJsonReader(R"("abcdef")").SkimValue(skimmed, 5));
}

}  // namespace
