// Reading replay scripts: the actions of good lines, and one error naming file and line for a bad one.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/ReplayScript.h"
#include "engine/ui/ReferenceSpace.h"

namespace {

using engine::Key;
using engine::ReplayAction;
using engine::ReplayActionKind;
using engine::ReplayScript;
using engine::ReplayScriptError;

// With a name, x and y are an offset from that object; with an empty name they are the point
// itself. Rows of other kinds carry Key::Back only as filler, since the key is compared for key
// actions alone.
struct GoodLine {
    const char* text;
    double time;
    ReplayActionKind kind;
    bool hasPoint;
    const char* name;
    double x, y;
    Key key;
};

TEST(ReplayScriptTest, EachGoodLineReadsAsItsAction) {
    // The rows also cover what may be left out or varied: a named object without an offset gets 0,
    // 0, "up" may stand without a point, coordinates may be negative, time 0 is allowed, and extra
    // spaces or a trailing comment change nothing.
    const GoodLine cases[] = {
        {"at 2.0 tap StartButton", 2.0, ReplayActionKind::Tap, true, "StartButton", 0, 0, Key::Back},
        {"at 2.5 down Wheel 0 -60", 2.5, ReplayActionKind::Down, true, "Wheel", 0, -60, Key::Back},
        {"at 2.6 move Wheel 12 -58.5", 2.6, ReplayActionKind::Move, true, "Wheel", 12, -58.5, Key::Back},
        {"at 3 move 270 700", 3.0, ReplayActionKind::Move, true, "", 270, 700, Key::Back},
        {"at 9.0 up", 9.0, ReplayActionKind::Up, false, "", 0, 0, Key::Back},
        {"at 9.1 up 10.5 20", 9.1, ReplayActionKind::Up, true, "", 10.5, 20, Key::Back},
        {"at 9.5 key back", 9.5, ReplayActionKind::Key, false, "", 0, 0, Key::Back},
        {"  at 9.6   key   f1  ", 9.6, ReplayActionKind::Key, false, "", 0, 0, Key::F1},
        {"at 0 tap -5 -6", 0.0, ReplayActionKind::Tap, true, "", -5, -6, Key::Back},
        {"at 30 end # quit in order", 30.0, ReplayActionKind::End, false, "", 0, 0, Key::Back},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        ReplayScript script = ReplayScript::Parse(c.text, "play.txt");
        ASSERT_EQ(script.Actions().size(), 1u);
        const ReplayAction& action = script.Actions()[0];
        EXPECT_DOUBLE_EQ(action.timeSeconds, c.time);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.line, 1);
        // Must stop the test on a mismatch, because the point is dereferenced below.
        ASSERT_EQ(action.point.has_value(), c.hasPoint);
        if (c.hasPoint) {
            EXPECT_EQ(action.point->objectName, c.name);
            EXPECT_DOUBLE_EQ(action.point->referencePixels.x, c.x);
            EXPECT_DOUBLE_EQ(action.point->referencePixels.y, c.y);
        }
        if (c.kind == ReplayActionKind::Key) {
            EXPECT_EQ(action.key, c.key);
        }
    }
}

TEST(ReplayScriptTest, CommentsAndBlankLinesAreSkippedButKeepTheLineNumbers) {
    ReplayScript script = ReplayScript::Parse(
        "# a session\n"
        "\n"
        "at 1 tap StartButton   # start\n"
        "   # indented comment\n"
        "at 1 down Wheel\n"  // the same time twice is allowed: two events in one frame
        "at 4 end\n",
        "play.txt");
    ASSERT_EQ(script.Actions().size(), 3u);
    EXPECT_EQ(script.Actions()[0].line, 3);
    EXPECT_EQ(script.Actions()[1].line, 5);
    EXPECT_EQ(script.Actions()[2].line, 6);
    EXPECT_TRUE(script.HasEnd());
    // The same "file:line" form that opens the parse errors.
    EXPECT_EQ(script.Where(script.Actions()[1]), "play.txt:5");
    // A script without "end" is still accepted; HasEnd is how a caller finds out.
    EXPECT_FALSE(ReplayScript::Parse("at 1 up\n", "play.txt").HasEnd());
}

TEST(ReplayScriptTest, EachMalformedLineIsRefusedNamingTheFileAndTheLine) {
    struct BadScript {
        const char* text;
        const char* message;
    };
    // Whether the first word after the action is a number decides how the rest is read: "down 100"
    // is a point that lacks Y, while "down Wheel 5" is an object with an offset that lacks DY.
    // Errors about order name both lines, the refused one and the earlier one it conflicts with.
    const BadScript cases[] = {
        {"tap StartButton", "play.txt:1: expected 'at TIME ACTION', found 'tap'"},
        {"# start\nat", "play.txt:2: missing the time in seconds"},
        {"at soon tap StartButton", "play.txt:1: 'soon' is not a time in seconds (0 or more)"},
        {"at -1 tap StartButton", "play.txt:1: '-1' is not a time in seconds (0 or more)"},
        {"at nan tap StartButton", "play.txt:1: 'nan' is not a time in seconds (0 or more)"},
        {"at 1", "play.txt:1: missing the action (tap, down, move, up, key, end)"},
        {"at 1 jump", "play.txt:1: unknown action 'jump' (tap, down, move, up, key, end)"},
        {"at 1 tap", "play.txt:1: missing X in reference pixels, or an object name"},
        {"at 1 down 100", "play.txt:1: missing Y in reference pixels"},
        {"at 1 down Wheel 5", "play.txt:1: missing DY in reference pixels"},
        {"at 1 move Wheel 5 up", "play.txt:1: 'up' is not a number (DY in reference pixels)"},
        {"at 1 move 5 Wheel", "play.txt:1: 'Wheel' is not a number (Y in reference pixels)"},
        {"at 1 up 1 2 3", "play.txt:1: unexpected '3' after the action"},
        {"at 1 key", "play.txt:1: missing the key name"},
        {"at 1 key escape", "play.txt:1: unknown key 'escape' (back, space, return, left, right, up, down, tab, f1)"},
        {"at 1 end now", "play.txt:1: unexpected 'now' after the action"},
        {"at 2 tap StartButton\n\nat 1.5 up", "play.txt:3: time 1.5 goes back (line 1 is at 2)"},
        {"at 2 end\nat 3 tap StartButton", "play.txt:2: nothing may follow 'end' (line 1)"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The result is dropped because only the exception matters. The next line is reached
            // only if the bad script was accepted, and the loop then carries on with the other
            // cases.
            ReplayScript::Parse(c.text, "play.txt");
            ADD_FAILURE() << "accepted";
        } catch (const ReplayScriptError& error) {
            // The whole message is compared, so a change of wording, including the lists of
            // actions and keys, has to be made here too.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ReplayScriptTest, AnObjectNameNoContentHasIsRefusedAtItsLine) {
    ReplayScript script =
        ReplayScript::Parse("at 1 tap StartButton\nat 2 down 10 10\nat 3 move Whel 0 5\n", "play.txt");
    std::set<std::string> known{"StartButton", "Wheel"};
    // Captures the set by reference, so the name inserted further down changes this function's
    // answer and the same script then passes.
    auto exists = [&](const std::string& name) { return known.contains(name); };
    try {
        script.CheckObjectNames(exists);
        ADD_FAILURE() << "accepted";
    } catch (const ReplayScriptError& error) {
        EXPECT_EQ(std::string(error.what()), "play.txt:3: no object named 'Whel' in any scene or template");
    }
    known.insert("Whel");
    EXPECT_NO_THROW(script.CheckObjectNames(exists));
}

TEST(ReplayScriptTest, AFormattedLineReadsBackInTheSameFrameAtTheSamePoint) {
    // A frame's time is cut to four decimals: never later than the frame, never as early as the
    // frame before (frames are 1/60 s apart here), so "the first frame whose time reaches it" is
    // the frame it was recorded in.
    const double frameSeconds = 1.0 / 60.0;
    // Frame 2, for example, is at 0.03333... s and is written as 0.0333, which is still later than
    // frame 1 at 0.01666... s.
    for (int frame : {1, 2, 59, 60, 121, 1183}) {
        ReplayAction action;
        action.timeSeconds = frame * frameSeconds;
        action.kind = ReplayActionKind::Move;
        // The coordinates have many digits on purpose: unlike the time, the point may not be
        // shortened, and the exact comparison below would show it.
        action.point = engine::ReplayPoint{"", {336.272705078125, 684.1072387695312}};
        std::string line = ReplayScript::FormatLine(action);
        SCOPED_TRACE(line);
        ReplayAction read = ReplayScript::Parse(line, "rec.txt").Actions()[0];
        EXPECT_LE(read.timeSeconds, action.timeSeconds);
        EXPECT_GT(read.timeSeconds, (frame - 1) * frameSeconds);
        EXPECT_EQ(read.point->referencePixels, action.point->referencePixels);
    }
    // An action without a point. Its time is padded to the same four decimals, so 2.0 becomes
    // 2.0000.
    ReplayAction key;
    key.timeSeconds = 2.0;
    key.kind = ReplayActionKind::Key;
    key.key = Key::Back;
    EXPECT_EQ(ReplayScript::FormatLine(key), "at 2.0000 key back");
}

TEST(ReplayScriptTest, ReferencePixelsMapThroughTheCanvasScalerAndBack) {
    struct Case {
        glm::ivec2 screen;
        glm::dvec2 reference;
        glm::vec2 pixels;
    };
    // In the last row the height fits at scale 1 and the 540 spare pixels of width are split
    // evenly, so x = 270 + 270 = 540. In the row before it the scale is 2, and reference y 960
    // lands at 1920 - 2 * 960 = 0, because y is turned over.
    const Case cases[] = {
        {{540, 960}, {0, 0}, {0, 960}},         // top left of the reference is the screen's top left
        {{540, 960}, {270, 480}, {270, 480}},   // the centres meet
        {{1080, 1920}, {540, 960}, {1080, 0}},  // twice the size: twice the pixels, bottom right
        {{1080, 960}, {270, 480}, {540, 480}},  // a wider screen: the reference stays centred
    };
    for (const Case& c : cases) {
        engine::ReferenceSpace space(c.screen);
        glm::vec2 pixels = space.ToScreenPixels(c.reference);
        EXPECT_NEAR(pixels.x, c.pixels.x, 1e-3);
        EXPECT_NEAR(pixels.y, c.pixels.y, 1e-3);
        // The way back starts from the computed pixels, not from the table, so it checks that the
        // two mappings undo each other.
        glm::dvec2 back = space.FromScreenPixels(pixels);
        EXPECT_NEAR(back.x, c.reference.x, 1e-3);
        EXPECT_NEAR(back.y, c.reference.y, 1e-3);
    }
    engine::ReferenceSpace window({540, 960});
    // The last point shows why reference pixels are doubles: its y becomes 960 - 0.00003, while
    // floats of that size are about 0.00006 apart and could not hold it.
    for (glm::vec2 pixels : {glm::vec2(0.1f, 959.9f), glm::vec2(336.27271f, 275.89276f), glm::vec2(1e-3f, 3e-5f)}) {
        EXPECT_EQ(window.ToScreenPixels(window.FromScreenPixels(pixels)), pixels);  // exactly the same pixel
    }
}

}  // namespace
