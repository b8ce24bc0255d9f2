// Replayed play through the real executable: scripts of touches at game times, checked through the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "support/RoadwheelRun.h"
#include "support/WindowRun.h"

namespace {

using testing_support::ReadFile;
using testing_support::RoadwheelResult;
using testing_support::RunRoadwheel;
using testing_support::TempFolder;

std::string Replay(const std::string& name) { return std::string(ROADWHEEL_REPLAYS_DIR) + "/" + name; }

// The trace lines without their times, in order.
std::vector<std::string> Events(const RoadwheelResult& result) {
    std::vector<std::string> events;
    // Cuts after the first space, so "t=2.02 state InGame" becomes "state InGame". A line without
    // a space would stay whole, since npos + 1 is 0.
    for (const std::string& line : result.Lines("t=")) events.push_back(line.substr(line.find(' ') + 1));
    return events;
}

// The trace lines with the quit time's value masked: it is the local wall-clock time of the quit,
// which no two runs share.
std::vector<std::string> WithoutWallClock(std::vector<std::string> lines) {
    static const std::regex quitTime(R"((save quit_date_time = ).*)");
    // Keeps the text up to the equals sign and replaces the rest, so the presence, place and trace
    // time of the save are still compared. Lines that do not match pass through unchanged.
    for (std::string& line : lines) line = std::regex_replace(line, quitTime, "$1(local time)");
    return lines;
}

// Tells whether the expected events occur in this order, with others allowed between them: for A,
// B, C the list A, C holds and C, A does not. Each match moves the search past itself, so an event
// expected twice must also occur twice. An empty expectation holds.
bool InOrder(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    auto at = events.begin();
    for (const std::string& each : expected) {
        at = std::find(at, events.end(), each);
        if (at == events.end()) return false;
        ++at;
    }
    return true;
}

// Every test gets its own pair of folders: one for the game's saved data, one for scripts,
// recordings and logs. Runs made through Run within one test share the data folder, so a later run
// sees what an earlier one saved.
class ReplayTest : public ::testing::Test {
protected:
    RoadwheelResult Run(const std::string& arguments) {
        return RunRoadwheel("--headless --trace --data-dir '" + data.Path().string() + "' " + arguments, scratch);
    }
    TempFolder data;
    TempFolder scratch;
};

TEST_F(ReplayTest, AScriptedSessionBootsStartsTheStageAndDrivesForwardOnTheHeldWheel) {
    RoadwheelResult result = Run("--replay '" + Replay("start_and_drive.txt") + "'");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    EXPECT_TRUE(
        InOrder(Events(result), {"scene load Boot", "scene ready Boot", "scene load InGame", "scene ready InGame",
                                 "scene load Stage1", "scene ready Stage1", "state Title", "state InGame"}))
        << result.out;
    EXPECT_TRUE(result.Lines("t=").size() == Events(result).size());
    ASSERT_EQ(result.Lines("final ").size(), 1u) << result.out;
    std::smatch final;
    // A named copy, because the match results point into the string and must not outlive it.
    std::string line = result.Lines("final ")[0];
    ASSERT_TRUE(std::regex_match(
        line, final,
        std::regex(R"(final state=InGame stage=1 wheel=0\.0 car=(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+) speed=([0-9.]+))")))
        << line;
    // The third group is the car's z. Starting from 4, it has to cover more than 6 units to pass.
    EXPECT_GT(std::stod(final[3]), 10.0) << "the car drove forward from the start marker (z 4): " << line;
    // The search for a line break starts before the closing one, so it finds the break ahead of
    // the last line. In "a\nb\n" it starts at index 2, finds index 1, and the text from index 2 is
    // "b\n".
    EXPECT_EQ(result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1), line + "\n");  // the last line
}

TEST_F(ReplayTest, EveryTraceLineCarriesTheUnscaledTimeWithTwoDecimals) {
    RoadwheelResult result = Run("--replay '" + Replay("start_and_drive.txt") + "'");
    std::vector<std::string> lines = result.Lines("t=");
    ASSERT_FALSE(lines.empty());
    double last = 0.0;
    for (const std::string& line : lines) {
        std::smatch time;
        // The assertion also guards the conversions below, which need a matched number.
        ASSERT_TRUE(std::regex_search(line, time, std::regex(R"(^t=(\d+\.\d\d) \S)"))) << line;
        // Equal times are allowed, since several events can fall into one frame.
        EXPECT_GE(std::stod(time[1]), last) << line;
        last = std::stod(time[1]);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "t=2.02 state InGame"), lines.end()) << result.out;  // tap at 2.0
}

// The recording must carry all that the autopilot did: replayed from it, a second run has to reach
// the same result with the same events at the same times.
TEST_F(ReplayTest, ARecordedAutoplayRunReplaysHeadlessToTheSameTrace) {
    std::filesystem::path recording = scratch.Path() / "autoplay.txt";
    RoadwheelResult played = Run("--autoplay 2 --record '" + recording.string() + "'");
    ASSERT_EQ(played.exitCode, 0) << played.both;
    std::string script = ReadFile(recording);
    EXPECT_NE(script.find(" down "), std::string::npos) << script;
    // The end line is required, because a script without one is refused.
    EXPECT_NE(script.find(" end\n"), std::string::npos) << script;

    // The first run left its saves in the fixture's data folder. The replay needs an empty one, or
    // it would start from that progress instead of from the state the recording began in.
    TempFolder otherData;
    RoadwheelResult replayed = RunRoadwheel(
        "--headless --trace --data-dir '" + otherData.Path().string() + "' --replay '" + recording.string() + "'",
        scratch);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.both;
    // Makes the index below valid and keeps the next comparison from passing on two empty lists.
    ASSERT_EQ(played.Lines("final ").size(), 1u) << played.out;
    EXPECT_EQ(replayed.Lines("final "), played.Lines("final "));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(played.Lines("final ")[0].rfind("final state=Result stage=2 ", 0), 0u) << played.out;
    // Every state, save and load at the same time.
    EXPECT_EQ(WithoutWallClock(replayed.Lines("t=")), WithoutWallClock(played.Lines("t=")));
}

TEST_F(ReplayTest, AScriptThatCannotPlayIsRefusedBeforeTheFirstFrameNamingItsLine) {
    struct Case {
        const char* script;
        const char* error;  // after "roadwheel: FILE:"
    };
    const Case cases[] = {
        {"at 2.0 tap StartButton\nat 2.5 hold Wheel\nat 3 end\n", "2: unknown action 'hold'"},
        {"# comment\nat 2.0 tap StartButon\nat 3 end\n", "2: no object named 'StartButon' in any scene or template"},
        {"at 2.0 tap StartButton\nat 3 down Wheel\nat 2.5 up\nat 4 end\n", "3: time 2.5 goes back (line 2 is at 3)"},
        {"at 2.0 tap StartButton\n", " the script has no 'end' line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::filesystem::path file = scratch.Write("bad.txt", c.script);
        RoadwheelResult result = Run("--replay '" + file.string() + "'");
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.both.find("roadwheel: " + file.string() + ":" + c.error), std::string::npos) << result.both;
        // A scene that became ready would mean that the game had started before the script was
        // checked.
        EXPECT_EQ(result.out.find("scene ready"), std::string::npos) << "no frame ran: " << result.out;
    }
}

TEST_F(ReplayTest, TouchingAButtonThatExistsButIsHiddenIsAWarningInTheTraceAndChangesNothing) {
    RoadwheelResult result = Run("--replay '" + Replay("gear_and_hidden_button.txt") + "'");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    std::string warning = "t=3.50 warning replay " + Replay("gear_and_hidden_button.txt") +
                          ":5: 'NextButton' is inactive; the action is skipped";
    // Comparing the whole list checks the text and also that this is the only warning at that
    // time.
    EXPECT_EQ(result.Lines("t=3.50 warning"), std::vector<std::string>{warning}) << result.out;
    // The run still ends in the first stage, so the skipped touch did not lead on to another one.
    EXPECT_EQ(result.Lines("final state=InGame stage=1 ").size(), 1u) << result.out;
}

TEST_F(ReplayTest, AWindowedReplayPlaysTheSameScriptAndItsRecordingHasTheTouches) {
    if (!testing_support::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::path log = scratch.Path() / "window.log";
    std::filesystem::path recording = scratch.Path() / "window-record.txt";
    // Called directly, because the fixture's Run always adds --headless. The output goes to the
    // log file, which is read back for the checks.
    int status = testing_support::RunWindowed("--trace --data-dir '" + data.Path().string() + "' --replay '" +
                                                  Replay("start_and_drive_windowed.txt") + "' --record '" + recording.string() + "'",
                                              log);
    std::string output = ReadFile(log);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find(" state InGame\n"), std::string::npos) << output;
    EXPECT_NE(output.find("final state=InGame stage=1 "), std::string::npos) << output;
    std::string script = ReadFile(recording);
    // Checks only that each kind of action was recorded, not when. The spaces keep a word from
    // matching inside a longer one.
    for (const char* action : {" down ", " move ", " up ", " end\n"}) {
        EXPECT_NE(script.find(action), std::string::npos) << action << "\n" << script;
    }
}

}  // namespace
