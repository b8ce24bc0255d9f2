// The executable's options: values after '=' or apart, refusals before anything runs, a quiet console.
#include <gtest/gtest.h>

#include "support/RoadwheelRun.h"
#include "support/WindowRun.h"

namespace {

using testing_support::RoadwheelResult;
using testing_support::RunRoadwheel;
using testing_support::TempFolder;

TEST(CommandLineTest, OptionsThatCannotWorkAreRefusedAtOnceNamingTheOption) {
    struct Case {
        const char* arguments;
        const char* error;
    };
    // Several options appear both with a separate value and with an equals sign, because both
    // spellings must end in the same message. A flag given a value, as in --trace=yes, counts as
    // an unknown option.
    const Case cases[] = {
        {"--headless --frames 0", "roadwheel: --frames needs a whole number of frames (1 or more)"},
        {"--headless --frames=0", "roadwheel: --frames needs a whole number of frames (1 or more)"},
        {"--headless --seconds 0", "roadwheel: --seconds needs a number of seconds above 0"},
        {"--headless --frames 10 --screenshot shot.png",
         "roadwheel: --screenshot needs a window: it cannot be used with --headless"},
        {"--headless --replay", "roadwheel: --replay needs a replay script file"},
        {"--headless --record=", "roadwheel: --record needs a file to write the replay script to"},
        {"--headless --trace=yes", "roadwheel: unknown option '--trace=yes' (see --help)"},
        {"--fps-cap -1", "roadwheel: --fps-cap needs a whole number of frames per second (0 for no limit)"},
        {"--fps-cap=sixty", "roadwheel: --fps-cap needs a whole number of frames per second (0 for no limit)"},
        {"--fps-cap", "roadwheel: --fps-cap needs a whole number of frames per second (0 for no limit)"},
    };
    TempFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The data directory is a subfolder that does not exist yet. A run that got going would
        // create it, so its absence afterwards shows that the refusal came first.
        RoadwheelResult result = RunRoadwheel("--data-dir '" + scratch.Path().string() + "/d' " + c.arguments, scratch);
        EXPECT_EQ(result.exitCode, 2);
        // Compared for equality rather than searched, so the error line must be the whole output,
        // with no usage text or log line around it.
        EXPECT_EQ(result.both, std::string(c.error) + "\n");
        EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "d")) << "nothing ran";
    }
}

TEST(CommandLineTest, AnOptionsValueMayFollowAnEqualsSign) {
    TempFolder data;
    TempFolder scratch;
    RoadwheelResult result =
        RunRoadwheel("--headless --frames=3 --trace --data-dir=" + data.Path().string() + "/saved", scratch);
    EXPECT_EQ(result.exitCode, 0) << result.both;
    // The folder did not exist before, so finding the file there proves that the text after the
    // equals sign was used as the path.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "saved/preferences.sqlite3"));
    EXPECT_EQ(result.Lines("t=0.02 scene ready Boot").size(), 1u) << result.out;  // --trace alone is a flag
}

TEST(CommandLineTest, FrameStatsCountEveryFrameAndTimeTheWayToTheTitle) {
    TempFolder data;
    TempFolder scratch;
    // Ninety frames make 1.5 s of game time at 60 frames a second, long enough to reach the title
    // screen.
    RoadwheelResult result =
        RunRoadwheel("--headless --frames 90 --frame-stats --fps-cap 0 --data-dir " + data.Path().string(), scratch);
    EXPECT_EQ(result.exitCode, 0) << result.both;
    std::vector<std::string> lines = result.Lines("frame stats: ");
    // An assertion, because the checks below index the four lines and must not run when there are
    // fewer.
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0].rfind("frame stats: 90 frames; frame time median ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find(" ms per frame; "), std::string::npos) << lines[1];
    // The space before 0.0 matters: without it, a count such as 10.0 draw calls would match as
    // well.
    EXPECT_EQ(lines[1].find(" 0.0 draw calls"), std::string::npos) << "the title screen draws: " << lines[1];
    EXPECT_EQ(lines[2].rfind("frame stats: program start to first frame ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].find("not reached"), std::string::npos) << "Title comes before 1.5 s: " << lines[2];
    EXPECT_EQ(lines[3].rfind("frame stats: other threads' CPU ", 0), 0u) << lines[3];
    EXPECT_TRUE(lines[3].ends_with(" frames over 33 ms after the first second")) << lines[3];

    // Two frames are too few to reach the title, so the report must still have its four lines and
    // say so in the third.
    RoadwheelResult early = RunRoadwheel("--headless --frames 2 --frame-stats --data-dir " + data.Path().string(), scratch);
    EXPECT_EQ(early.exitCode, 0) << early.both;
    std::vector<std::string> earlyLines = early.Lines("frame stats: ");
    ASSERT_EQ(earlyLines.size(), 4u) << early.out;
    EXPECT_EQ(earlyLines[0].rfind("frame stats: 2 frames;", 0), 0u) << earlyLines[0];
    EXPECT_TRUE(earlyLines[2].ends_with(", to Title not reached")) << earlyLines[2];
}

TEST(CommandLineTest, InfoMessagesReachTheConsoleOnlyWithVerbose) {
    TempFolder data;
    TempFolder scratch;
    // The single quotes keep a path with spaces together as one argument in the shell. The replay
    // folder is joined in as a string literal at compile time.
    std::string arguments = "--headless --data-dir '" + data.Path().string() +
                            "' --replay '" ROADWHEEL_REPLAYS_DIR "/gear_and_hidden_button.txt'";
    RoadwheelResult quiet = RunRoadwheel(arguments, scratch);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.both;
    EXPECT_EQ(quiet.both.find("[Log] OnButtonGear"), std::string::npos) << quiet.both;
    // Shows that the quiet run hides only the lower level; a console that printed nothing would
    // fail here.
    EXPECT_NE(quiet.both.find("[Warning] replay "), std::string::npos) << "warnings still show: " << quiet.both;

    RoadwheelResult verbose = RunRoadwheel(arguments + " --verbose", scratch);
    EXPECT_EQ(verbose.exitCode, 0) << verbose.both;
    std::size_t first = verbose.both.find("[Log] OnButtonGear\n");
    ASSERT_NE(first, std::string::npos) << verbose.both;
    // Searching from one character past the first match finds a second, separate line.
    EXPECT_NE(verbose.both.find("[Log] OnButtonGear\n", first + 1), std::string::npos) << "two presses";
}

TEST(CommandLineTest, AWindowedRunPrintsOnlyWarningsAndErrorsToTheConsole) {
    // Neither info messages nor the sound library's own diagnostics (a machine without a sound
    // card makes it list every configuration it tried); the missing device is one warning.
    if (!testing_support::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder data;
    std::filesystem::path log = data.Path() / "window.log";
    ASSERT_EQ(testing_support::RunWindowed("--frames 20 --data-dir '" + data.Path().string() + "/saved'", log), 0)
        << testing_support::ReadAll(log);
    // Each line is judged by how it begins, so an empty line fails as well, while a run that
    // prints nothing passes.
    std::istringstream lines(testing_support::ReadAll(log));
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.rfind("[Warning] ", 0) == 0 || line.rfind("[Error] ", 0) == 0) << line;
    }
}

TEST(CommandLineTest, AWindowedRunsFramesAreTheFramesShownInItsWindow) {
    // Uncapped, the frames before the window opens (the first scene's read) pass by the hundred
    // on some runs; none of them counts.
    if (!testing_support::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder data;
    std::filesystem::path log = data.Path() / "window.log";
    // On failure the log is added to the message, since the program's output went to that file.
    ASSERT_EQ(testing_support::RunWindowed("--frames 40 --fps-cap 0 --frame-stats --data-dir '" +
                                               data.Path().string() + "/saved'",
                                           log),
              0)
        << testing_support::ReadAll(log);
    // The text before the number and the semicolon after it fix the count exactly: 140 or 400
    // frames would not match.
    EXPECT_NE(testing_support::ReadAll(log).find("frame stats: 40 frames;"), std::string::npos)
        << testing_support::ReadAll(log);
}

}  // namespace
