// Runs the real executable into faults it cannot get past: the run must end with the reason and
// a non-zero status instead of going on forever. The frame and time limits only bound a run that
// would otherwise not end; none of these runs should reach them.
#include "support/RoadwheelRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using testing_support::RunRoadwheel;

struct StuckRun {
    const char* arguments;
    std::string message;  // the line the run ends with, up to its end or up to "; last error"
};

void PrintTo(const StuckRun& run, std::ostream* out) { *out << run.arguments; }

class RunFailureTest : public ::testing::TestWithParam<StuckRun> {};

TEST_P(RunFailureTest, EndsWithTheReasonAndANonZeroStatus) {
    std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-failure-XXXXXX").string();
    std::filesystem::path dataDir = mkdtemp(pattern.data());
    std::string output;
    int status =
        RunRoadwheel(std::string("--headless ") + GetParam().arguments + " --data-dir " + dataDir.string(), output);
    std::filesystem::remove_all(dataDir);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    EXPECT_EQ(output.find("total: 0 stages, 100"), std::string::npos) << "ran into the time limit\n" << output;
}

const std::string kNoScene = "roadwheel: the first scene cannot be loaded: " +
                             (std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "NoSuchScene.json").string() +
                             ": cannot be read\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, RunFailureTest,
    ::testing::Values(StuckRun{"--frames 600 --scene NoSuchScene", kNoScene},
                      StuckRun{"--autoplay 1 --seconds 100 --scene NoSuchScene", kNoScene},
                      // The in-game scene on its own: nothing ever starts its set-up.
                      StuckRun{"--autoplay 1 --seconds 100 --scene Scenes/InGame",
                               "roadwheel: autoplay made no progress for 60 s of game time while waiting for the "
                               "title screen"}));

}  // namespace

namespace {

// The title's first load goes to a scene file whose object name is a number: the run goes on
// without it, but its status and last line show that content failed.
TEST(RunFailureTest, ALaterSceneThatCannotBeBuiltFailsTheRun) {
    std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-broken-XXXXXX").string();
    std::filesystem::path folder = mkdtemp(pattern.data());
    std::filesystem::path broken = folder / "Broken";
    std::FILE* file = std::fopen((broken.string() + ".json").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(R"({"objects": [{"name": 1}]})", file);
    std::fclose(file);
    std::string scenes = R"(["Scenes/Boot", "Scenes/Loading", ")" + broken.string() +
                         R"(", "Scenes/InGame", "Scenes/Playground"])";
    std::string output;
    int status = RunRoadwheel("--headless --frames 600 --data-dir " + folder.string() + " --setting 'scenes=" +
                                  scenes + "'",
                              output);
    std::filesystem::remove_all(folder);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("roadwheel: a scene cannot be loaded: " + broken.string() +
                          ".json: object 'Object', field 'name': expected a string"),
              std::string::npos)
        << output;
}

}  // namespace
