// The skin shop played from a replay script through the real executable, as `roadwheel --title`
// runs it: checked by the trace and by the saved values afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RoadwheelRun.h"

namespace {

using testing_support::RoadwheelResult;
using testing_support::RunRoadwheel;
using testing_support::TempFolder;

TEST(TitleReplayTest, BuyingASkinOnTheTitleSavesTheBalanceTheSkinAndTheSelectionThenTheStageStarts) {
    TempFolder data;
    TempFolder scratch;
    // The quotes keep a folder path with spaces together as one argument.
    std::string dataDir = " --data-dir '" + data.Path().string() + "'";
    // The purchase is paid from these points: 1000 less the 800 spent leaves the 200 expected
    // below. Both later runs use the same data folder, so they see what this one saved.
    ASSERT_EQ(RunRoadwheel("--save point=1000" + dataDir, scratch).exitCode, 0);
    RoadwheelResult played = RunRoadwheel(
        "--headless --trace --title --replay '" ROADWHEEL_REPLAYS_DIR "/title_shop.txt'" + dataDir, scratch);
    ASSERT_EQ(played.exitCode, 0) << played.both;

    std::vector<std::string> events;
    // Cuts the leading time stamp up to the first space, so events compare by their text whatever
    // the timing.
    for (const std::string& line : played.Lines("t=")) events.push_back(line.substr(line.find(' ') + 1));
    std::vector<std::string> expected = {"scene ready Title", "save point = 200",   "save select_character_skin_id = 6",
                                         "scene load InGame", "scene ready Stage1", "state Title"};
    auto at = events.begin();
    for (const std::string& each : expected) {
        // Each search starts at the previous match, so the order is checked while other events may
        // lie between. The match itself is not skipped, which works because no two neighbouring
        // expected texts are equal.
        at = std::find(at, events.end(), each);
        ASSERT_NE(at, events.end()) << "missing or out of order: " << each << "\n" << played.out;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "state InGame"), 0) << played.out;
    ASSERT_EQ(played.Lines("final state=Title stage=1 ").size(), 1u) << played.out;  // No on the quit dialog plays on

    RoadwheelResult saved = RunRoadwheel("--saved" + dataDir, scratch);
    ASSERT_EQ(saved.exitCode, 0) << saved.both;
    for (const char* line :
         {"point = 200", "select_character_skin_id = 6", "user_character_skin_id_list = [1, 2, 3, 6]"}) {
        EXPECT_EQ(saved.Lines(line).size(), 1u) << line << "\n" << saved.out;
    }
    // A value shown without the default mark was really stored during the replay.
    EXPECT_TRUE(saved.Lines("quit_date_time = ")[0].find("(default)") == std::string::npos) << saved.out;
}

}  // namespace
