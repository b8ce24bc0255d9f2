// A player's sessions, replayed through the real executable and read through the trace: holding the
// wheel through the goal, waiting on a screen, tapping twice, leaving the finger still.
#include "support/RoadwheelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using testing_support::RoadwheelResult;
using testing_support::RunRoadwheel;
using testing_support::TempFolder;

// Only joins the folder and the name. Quoting for the command line is left to the caller, which
// puts the whole path between single quotes.
std::string Replay(const std::string& name) { return std::string(ROADWHEEL_REPLAYS_DIR) + "/" + name; }

// Each test replays one script in a separate process and then judges it only by exit code and
// printed text. The test framework builds a new fixture for each test, so the stage number saved
// by one test cannot become the starting stage of the next.
class PlayerReplayTest : public ::testing::Test {
protected:
    // The options go in unquoted after the script's closing quote, so one string may carry several
    // words, such as "--setting ads.interstitialEveryNthNext=3".
    RoadwheelResult Play(const std::string& script, const std::string& options = "") {
        return RunRoadwheel("--headless --trace --data-dir '" + data.Path().string() + "' --replay '" + Replay(script) +
                                "' " + options,
                            scratch);
    }
    // The time of the first trace line that ends with event, or a negative value.
    static double TimeOf(const RoadwheelResult& result, const std::string& event) {
        for (const std::string& line : result.Lines("t=")) {
            // The event has to be the end of the line, so " save stage_id = 2" does not match a
            // line ending in "= 25". Its leading space keeps it from matching the tail of a longer
            // word, and the strict size test demands something in front of it.
            if (line.size() > event.size() && line.compare(line.size() - event.size(), event.size(), event) == 0) {
                // Skips "t=" and lets the conversion stop at the first character that is no
                // number: "t=12.5 state Result" gives 12.5.
                return std::stod(line.substr(2));
            }
        }
        return -1.0;
    }
    static int Count(const RoadwheelResult& result, const std::string& event) {
        auto lines = result.Lines("t=");
        // Uses the same end-of-line match as TimeOf, but over the whole trace, which is how a
        // doubled event shows up.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() > event.size() && line.compare(line.size() - event.size(), event.size(), event) == 0;
        }));
    }
    TempFolder data;
    TempFolder scratch;
};

TEST_F(PlayerReplayTest, AWheelHeldThroughTheGoalKeepsTheClearForTenSecondsAndMore) {
    RoadwheelResult result = Play("hold_wheel_through_goal.txt");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    // An event that never came is -1 here, so the check against zero below also proves that the
    // goal was reached.
    double goal = TimeOf(result, " state Result");
    ASSERT_GT(goal, 0.0) << result.out;
    // The bound takes the replay as 25 seconds long: a goal before 15 leaves at least ten seconds
    // in which a late Miss would be traced.
    EXPECT_LT(goal, 25.0 - 10.0) << "the goal came too late to watch ten seconds after it";
    EXPECT_EQ(Count(result, " state Miss"), 0) << result.out;
    ASSERT_EQ(result.Lines("final ").size(), 1u) << result.out;
    // rfind from position 0 asks whether the line starts with the text. The space after "stage=1"
    // keeps stage 10 from passing.
    EXPECT_EQ(result.Lines("final ")[0].rfind("final state=Result stage=1 ", 0), 0u) << result.out;
}

TEST_F(PlayerReplayTest, NextAfterWaitingOnTheFinishScreenSavesTheNextStageOnceEvenWhenTappedTwice) {
    RoadwheelResult result = Play("wait_then_next_twice.txt");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    EXPECT_EQ(Count(result, " state Miss"), 0) << result.out;
    EXPECT_EQ(Count(result, " save stage_id = 2"), 1) << result.out;
    EXPECT_EQ(Count(result, " scene load Stage2"), 1) << result.out;
    // The script's NEXT press is taken to come at 20.5, so an earlier save fails, and so does a
    // missing one at -1.
    EXPECT_GT(TimeOf(result, " save stage_id = 2"), 20.5) << "saved before NEXT was pressed";
    ASSERT_EQ(result.Lines("final ").size(), 1u) << result.out;
    EXPECT_EQ(result.Lines("final ")[0].rfind("final state=Title stage=2 ", 0), 0u) << result.out;
}

TEST_F(PlayerReplayTest, AFingerRestingOffCentreOnTheWheelLeavesTheSteeringStraight) {
    RoadwheelResult result = Play("still_finger.txt");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    ASSERT_EQ(result.Lines("final ").size(), 1u) << result.out;
    std::smatch final;
    // The match results point into this string, so it must be a named variable that outlives them.
    std::string line = result.Lines("final ")[0];
    ASSERT_TRUE(std::regex_search(line, final, std::regex(R"(wheel=(-?[0-9.]+) car=(-?[0-9.]+),)"))) << line;
    // Compared as text, so even "0.1" or "-0.0" fails. The car's first coordinate is compared as a
    // number instead, with 0.05 of play.
    EXPECT_EQ(final[1], "0.0") << "the resting finger turned the wheel: " << line;
    EXPECT_NEAR(std::stod(final[2]), 0.0, 0.05) << "the car left its straight line: " << line;
}

TEST_F(PlayerReplayTest, BackPressedWhileTheTitleFadesInLeavesAQuitDialogWhoseNoLetsStartDrive) {
    RoadwheelResult result = Play("back_during_the_fade_in.txt");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    double title = TimeOf(result, " state Title");
    ASSERT_GT(title, 0.0) << result.out;
    // Guards the timing the script depends on: unless Title is entered before 0.9, the back press
    // no longer falls where this test wants it.
    ASSERT_LT(title, 0.9) << "back came after the fade-in had begun? " << result.out;
    EXPECT_GT(TimeOf(result, " state InGame"), 3.0) << "START did not drive after No: " << result.out;
    ASSERT_EQ(result.Lines("final ").size(), 1u) << result.out;
    EXPECT_EQ(result.Lines("final ")[0].rfind("final state=InGame stage=1 ", 0), 0u) << result.out;
}

TEST_F(PlayerReplayTest, ThreeStagesWithInterstitialsOnShowTheTestAdAfterTheThirdNextAndGoOnOnceItIsClosed) {
    RoadwheelResult result = Play("three_stages_with_an_interstitial.txt", "--setting ads.interstitialEveryNthNext=3");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    EXPECT_EQ(Count(result, " state Result"), 3) << result.out;
    EXPECT_EQ(Count(result, " state Miss"), 0) << result.out;
    EXPECT_EQ(Count(result, " sdk AdAgent: ShowInterstitial DefaultInterstitial"), 1) << result.out;
    double shown = TimeOf(result, " sdk AdAgent: ShowInterstitial DefaultInterstitial");
    double closed = TimeOf(result, " sdk AdAgent: close tapped");
    // The third NEXT is the one that saves stage 4, after 2 and 3. The expected order is therefore
    // save 3, ad shown, ad closed, save 4.
    double saved = TimeOf(result, " save stage_id = 4");
    EXPECT_GT(shown, TimeOf(result, " save stage_id = 3")) << "the ad came before the third NEXT";
    EXPECT_GT(closed, shown) << result.out;
    EXPECT_GT(saved, closed) << "the game went on before the ad was closed";
    ASSERT_EQ(result.Lines("final ").size(), 1u) << result.out;
    EXPECT_EQ(result.Lines("final ")[0].rfind("final state=InGame stage=4 ", 0), 0u) << result.out;
}

TEST_F(PlayerReplayTest, InThePlaygroundAChargeHeldToTheThirdLevelAndLetGoBesideATargetHitsIt) {
    RoadwheelResult result = Play("playground_charge_and_strike.txt", "--playground");
    ASSERT_EQ(result.exitCode, 0) << result.both;
    double third = TimeOf(result, " charge level 3");
    double release = TimeOf(result, " charge release at level 3");
    double hit = TimeOf(result, " hit TargetMiddle (hits 1)");
    EXPECT_GT(TimeOf(result, " charge level 2"), TimeOf(result, " charge level 1")) << result.out;
    EXPECT_GT(third, TimeOf(result, " charge level 2")) << result.out;
    EXPECT_GT(release, third) << result.out;
    // Equality is allowed because the hit may carry the same printed time as the release.
    EXPECT_GE(hit, release) << result.out;
    EXPECT_EQ(Count(result, " hit TargetMiddle (hits 1)"), 1) << result.out;
    // Only the ending is searched for, so a second hit counts whichever target it names.
    EXPECT_EQ(Count(result, " (hits 2)"), 0) << "one strike hit more than once: " << result.out;
}

}  // namespace
