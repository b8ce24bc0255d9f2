/*
 * Exercises small helpers for comma-separated text, easing curves and random picks. They differ in
 * how they meet bad input: a failed vector conversion gives zeros and logs one error, reading past
 * the last part throws, and a pick from an empty list gives an empty value.
 */
#include "engine/core/Log.h"
#include "game/framework/ExtractStringArray.h"
#include "game/framework/Interp.h"
#include "game/framework/SequenceExtensions.h"
#include "game/framework/StringExtensions.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

using game::StringExtensions;

TEST(StringExtensionsTest, VectorsFromTextAndConversionFailures) {
    struct Case {
        const char* text;
        glm::vec3 expected;
        int components;
        bool fails;
    };
    // Outer parentheses, even doubled, and blanks are dropped, but the number of parts must match:
    // three parts fail as a two-part vector and two fail as a three-part one.
    const Case cases[] = {
        {"(1.5,2)", {1.5f, 2.0f, 0.0f}, 2, false},
        {"((3,4))", {3.0f, 4.0f, 0.0f}, 2, false},
        {" 1 , -2 ", {1.0f, -2.0f, 0.0f}, 2, false},
        {"1,2,3", {0.0f, 0.0f, 0.0f}, 2, true},
        {"(1,2,3)", {1.0f, 2.0f, 3.0f}, 3, false},
        {"1,2", {0.0f, 0.0f, 0.0f}, 3, true},
        {"a,b", {0.0f, 0.0f, 0.0f}, 2, true},
        {"", {0.0f, 0.0f, 0.0f}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        // The two-part result gets z = 0 so that one comparison serves both sizes.
        glm::vec3 value = c.components == 2 ? glm::vec3(StringExtensions::ToVector2(c.text), 0.0f)
                                            : StringExtensions::ToVector3(c.text);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(log.Count(engine::LogKind::Error, "conversion failed"), c.fails ? 1 : 0);
    }
}

TEST(StringExtensionsTest, CommaSplittingKeepsEmptyPartsAndBlanks) {
    EXPECT_EQ(StringExtensions::ToSplitCommaValues("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    // There is one part more than there are commas, so a trailing comma adds an empty part and an
    // empty text is a single empty part.
    EXPECT_EQ(StringExtensions::ToSplitCommaValues(" a ,b,"), (std::vector<std::string>{" a ", "b", ""}));
    EXPECT_EQ(StringExtensions::ToSplitCommaValues(""), (std::vector<std::string>{""}));
}

TEST(ExtractStringArrayTest, ReadsInOrderAndRefusesToReadPastTheEnd) {
    game::ExtractStringArray cursor(StringExtensions::ToSplitCommaValues("1,Red,300"));
    EXPECT_EQ(cursor.CurrentElement(), "1");
    EXPECT_EQ(cursor.CurrentElement(), "Red");
    EXPECT_EQ(cursor.CurrentElement(), "300");
    EXPECT_THROW(cursor.CurrentElement(), std::out_of_range);
}

TEST(InterpTest, CurvesAtTheirKeyPoints) {
    struct Case {
        float t, easeIn, easeOut, easeInOut;
    };
    // The values fit t * t, 1 - (1 - t) * (1 - t) and t * t * (3 - 2 * t). At t = 2 these give 4,
    // 0 and -4, so t is not clamped to 1.
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 1, 1, 1}, Case{0.5f, 0.25f, 0.75f, 0.5f}, Case{2, 4, 0, -4}}) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(game::Interp::EaseIn(c.t), c.easeIn);
        EXPECT_FLOAT_EQ(game::Interp::EaseOut(c.t), c.easeOut);
        EXPECT_FLOAT_EQ(game::Interp::EaseInOut(c.t), c.easeInOut);
    }
}

TEST(SequenceExtensionsTest, EmptyGivesTheEmptyValueAndEveryElementIsDrawn) {
    testing_support::TempAssets assets;
    auto engine = testing_support::MakeEngine(assets.Root());
    EXPECT_EQ(game::SequenceExtensions::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(game::SequenceExtensions::GetRandom(std::vector<int>{7}), 7);
    std::vector<int> values{0, 1, 2, 3};
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) ++seen[static_cast<std::size_t>(game::SequenceExtensions::GetRandom(values))];
    // 400 draws over four values average 100 each; asking for more than half of that leaves room
    // for chance.
    for (int count : seen) EXPECT_GT(count, 50);
}

}  // namespace
