// Runs the real executable's autopilot over every shipped stage, through the on-screen wheel.
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

#include <fmt/format.h>
#include "support/RoadwheelRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using testing_support::RunRoadwheel;

// mkdtemp writes the unique name over the X characters, so it needs a writable buffer of its own.
// The result points into that buffer and is copied into the returned path before the string goes
// away. The caller removes the directory.
std::filesystem::path MakeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-autopilot-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// Reads the number from the game's own parameter file, so the tests follow along when stages are
// added.
int ShippedStageCount() {
    auto json = engine::ContentLoader::Parse(
        engine::ReadTextFile(std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources/Param/GlobalParam.json"), "GlobalParam");
    return json["Stage"]["STAGE_MAX"].get<int>();
}

TEST(AutopilotTest, ClearsEveryShippedStageWithinNinetySecondsOfGameTime) {
    int stages = ShippedStageCount();
    // Without a lower bound, a count of 0 would skip the loops below and let the test pass without
    // playing anything.
    ASSERT_GE(stages, 15);
    for (int stage = 1; stage <= stages; ++stage) {
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(ROADWHEEL_ASSETS_DIR) /
                                            ("Scenes/Stage" + std::to_string(stage) + ".json")));
    }
    std::filesystem::path dataDir = MakeDataDir();
    std::string text;
    int status = RunRoadwheel("--headless --autoplay " + std::to_string(stages) + " --data-dir " + dataDir.string(), text);
    // Removed before the output is checked, so failing expectations leave no directory behind.
    std::filesystem::remove_all(dataDir);

    // Group 1 is the stage, group 2 the outcome and group 3 the time: "stage 3: cleared in 7.0 s"
    // gives "3", "cleared" and "7.0".
    std::regex line(R"(stage (\d+): (cleared|missed) in ([0-9.]+) s)");
    int cleared = 0;
    int expectedStage = 1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        int stage = std::stoi((*it)[1]);
        double seconds = std::stod((*it)[3]);
        // The counter moves on with each line, so the stages must be reported as 1, 2, 3 and so
        // on, with no gap, repeat or change of order.
        EXPECT_EQ(stage, expectedStage++) << text;
        EXPECT_EQ((*it)[2], "cleared") << "stage " << stage << "\n" << text;
        EXPECT_LE(seconds, 90.0) << "stage " << stage;
        cleared += (*it)[2] == "cleared" ? 1 : 0;
    }
    // Also catches output without a single stage line, where the loop above checks nothing and the
    // count stays 0.
    EXPECT_EQ(cleared, stages) << text;
    EXPECT_NE(text.find("total: " + std::to_string(stages) + " stages"), std::string::npos) << text;
    EXPECT_EQ(status, 0) << text;
}

// The stage lines of a run: "stage 1: cleared in 7.0 s" and so on.
std::string StageLines(const std::string& text) {
    // The pattern takes in the line break, so the joined matches stay separate lines. Everything
    // else in the output is dropped, since each run has its own data directory and only the play
    // itself is to be compared.
    std::regex line(R"(stage \d+: (cleared|missed) in [0-9.]+ s\n)");
    std::string lines;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) lines += it->str();
    return lines;
}

TEST(AutopilotTest, ANoisyAutopilotPlaysTheSameWayForTheSameSeedAndOtherwiseThanTheSteadyOne) {
    std::string runs[3];
    // The first two runs share a seed and must agree; the third has no noise and must differ from
    // them.
    const char* options[3] = {" --autoplay-noise 7", " --autoplay-noise 7", ""};
    for (int i = 0; i < 3; ++i) {
        std::filesystem::path dataDir = MakeDataDir();
        RunRoadwheel("--headless --autoplay 4" + std::string(options[i]) + " --data-dir " + dataDir.string(), runs[i]);
        std::filesystem::remove_all(dataDir);
        runs[i] = StageLines(runs[i]);
    }
    // Proves that the run got as far as stage 4, so the equality below cannot hold just because
    // both texts are empty.
    EXPECT_NE(runs[0].find("stage 4:"), std::string::npos) << runs[0];
    EXPECT_EQ(runs[0], runs[1]);
    // The difference has to show in an outcome or in a printed time, as nothing else varies in
    // these lines.
    EXPECT_NE(runs[0], runs[2]);
    std::string output;
    for (const char* bad : {"0", "-2", "seven"}) {
        EXPECT_NE(RunRoadwheel(std::string("--headless --autoplay 1 --autoplay-noise ") + bad, output), 0) << bad;
        EXPECT_NE(output.find("--autoplay-noise needs a seed (1 or more)"), std::string::npos) << output;
    }
}

TEST(AutopilotTest, StagesOutsideTheShippedRangeAreRefusedByTheCommandLine) {
    const int last = ShippedStageCount();
    std::filesystem::path dataDir = MakeDataDir();
    std::string data = " --data-dir " + dataDir.string();
    std::string output;
    // The values lie just below the range, just above it and well below it. With 15 stages they
    // are 0, 16 and -3.
    for (int stage : {0, last + 1, -3}) {
        EXPECT_NE(RunRoadwheel("--save stage_id=" + std::to_string(stage) + data, output), 0) << stage;
        EXPECT_NE(output.find(fmt::format("error: \"{}\" is not a valid stage (1..{}) for stage_id\n", stage, last)),
                  std::string::npos) << output;
    }
    EXPECT_EQ(RunRoadwheel("--saved" + data, output), 0) << output;
    EXPECT_NE(output.find("stage_id = 1 (default)\n"), std::string::npos) << output;  // nothing was written
    // The upper bound itself belongs to the range, so saving the last stage must succeed.
    EXPECT_EQ(RunRoadwheel("--save stage_id=" + std::to_string(last) + data, output), 0) << output;
    std::filesystem::remove_all(dataDir);
}

TEST(AutopilotTest, AStageSavedFromTheCommandLineIsWhereTheGameGoesOn) {
    std::filesystem::path dataDir = MakeDataDir();
    std::string data = " --data-dir " + dataDir.string();
    std::string output;
    EXPECT_EQ(RunRoadwheel("--save stage_id=5" + data, output), 0) << output;
    EXPECT_EQ(RunRoadwheel("--saved" + data, output), 0) << output;
    EXPECT_NE(output.find("stage_id = 5\n"), std::string::npos) << output;
    EXPECT_NE(RunRoadwheel("--save stage_id=five" + data, output), 0);  // refused, nothing written
    // The number after --autoplay is how many stages to play, not which one, so this run plays one
    // stage, starting from the saved 5.
    EXPECT_EQ(RunRoadwheel("--headless --autoplay 1" + data, output), 0) << output;
    EXPECT_NE(output.find("stage 5: cleared"), std::string::npos) << output;
    EXPECT_EQ(RunRoadwheel("--saved" + data, output), 0) << output;
    EXPECT_NE(output.find("stage_id = 5\n"), std::string::npos) << output;  // the run ended on the goal screen
    std::filesystem::remove_all(dataDir);
}

TEST(AutopilotTest, ADamagedPreferenceFileStopsTheGameWithItsNameAndIsLeftAsItWas) {
    std::filesystem::path dataDir = MakeDataDir();
    std::filesystem::path file = dataDir / "preferences.sqlite3";
    { std::ofstream(file) << "not a database"; }
    std::string output;
    // The stream was closed at the end of its block, so the whole text is on disk before the
    // program starts.
    EXPECT_NE(RunRoadwheel("--headless --frames 5 --data-dir " + dataDir.string(), output), 0);
    EXPECT_NE(output.find(file.string()), std::string::npos) << output;
    // The old content must survive: replacing a damaged file with a new database would fail here.
    EXPECT_EQ(engine::ReadTextFile(file), "not a database");
    std::filesystem::remove_all(dataDir);
}

TEST(AutopilotTest, ThePlaygroundOptionOpensThePlaygroundWhereEveryStrikeHits) {
    std::filesystem::path dataDir = MakeDataDir();
    std::string output;
    EXPECT_EQ(RunRoadwheel("--headless --playground --autoplay 3 --data-dir " + dataDir.string(), output), 0) << output;
    for (int strike = 1; strike <= 3; ++strike) {
        // The hit total has to equal the strike number, so a single miss breaks every later line
        // too. The second line reads "strike 2: level 3, hit (2 hits)".
        std::string line = "strike " + std::to_string(strike) + ": level 3, hit (" + std::to_string(strike) + " hits)\n";
        EXPECT_NE(output.find(line), std::string::npos) << output;
    }
    EXPECT_NE(output.find("total: 3 strikes, 3 hits"), std::string::npos) << output;
    std::filesystem::remove_all(dataDir);
}

TEST(AutopilotTest, StartedOnTheTitleScreenTheAutopilotPressesStartAndPlaysOn) {
    std::filesystem::path dataDir = MakeDataDir();
    std::string output;
    EXPECT_EQ(RunRoadwheel("--headless --title --autoplay 2 --trace --data-dir " + dataDir.string(), output), 0) << output;
    // Positions in the captured output stand in for time: what was printed earlier has the smaller
    // offset.
    std::size_t title = output.find("scene ready Title");
    std::size_t firstDrive = output.find("state InGame");
    ASSERT_NE(title, std::string::npos) << output;
    EXPECT_LT(title, firstDrive) << output;
    EXPECT_NE(output.find("stage 1: cleared"), std::string::npos) << output;
    EXPECT_NE(output.find("stage 2: cleared"), std::string::npos) << output;
    // Going on to the second stage stores it, so the trace must show the save.
    EXPECT_NE(output.find("save stage_id = 2"), std::string::npos) << output;
    std::filesystem::remove_all(dataDir);
}

TEST(AutopilotTest, ThePlaygroundWithAnotherFirstSceneIsRefused) {
    std::string output;
    int status = RunRoadwheel("--headless --playground --scene Scenes/Boot --frames 1", output);
    // Expects exactly 2, the status of a refused option, so that a run failing for another reason
    // does not pass.
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find("--playground and --scene both choose the first scene"), std::string::npos) << output;
}

}  // namespace
