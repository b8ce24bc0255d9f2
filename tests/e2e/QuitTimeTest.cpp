// The quit time is stored by every orderly quit of the real executable: the end of a limited run
// and a termination request (SIGTERM), which quits in order instead of killing the game.
#include <gtest/gtest.h>

#include <string>

#include "support/RoadwheelRun.h"

namespace {

using testing_support::RoadwheelCommand;
using testing_support::RunRoadwheel;
using testing_support::TempFolder;

std::string QuitTimeLine(const std::string& dataDir) {
    std::string saved;
    EXPECT_EQ(RunRoadwheel("--saved --data-dir '" + dataDir + "'", saved), 0) << saved;
    std::size_t at = saved.find("quit_date_time = ");
    return at == std::string::npos ? std::string() : saved.substr(at, saved.find('\n', at) - at);
}

TEST(QuitTimeTest, AFreshDataFolderHasNoQuitTime) {
    TempFolder folder;
    EXPECT_NE(QuitTimeLine(folder.Path().string()).find("(default)"), std::string::npos);
}

TEST(QuitTimeTest, ARunThatEndsByItsFrameLimitStoresTheQuitTime) {
    TempFolder folder;
    std::string output;
    ASSERT_EQ(RunRoadwheel("--headless --frames 30 --data-dir '" + folder.Path().string() + "'", output), 0) << output;
    std::string line = QuitTimeLine(folder.Path().string());
    EXPECT_NE(line, "");
    EXPECT_EQ(line.find("(default)"), std::string::npos) << line;
}

TEST(QuitTimeTest, ATerminationRequestQuitsInOrderAndStoresTheQuitTime) {
    TempFolder folder;
    std::string data = (folder.Path() / "data").string();
    // The signal goes once the boot scene with its managers is up, as the trace tells.
    std::string trace = (folder.Path() / "trace.txt").string();
    std::string script = RoadwheelCommand() + " --headless --trace --seconds 1000000 --data-dir '" + data + "' >'" +
                         trace + "' & pid=$!; until grep -q 'scene ready Boot' '" + trace +
                         "' || ! kill -0 $pid; do sleep 0.05; done; kill -TERM $pid; wait $pid";
    int status = std::system(("{ " + script + "; } 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string line = QuitTimeLine(data);
    EXPECT_NE(line, "");
    EXPECT_EQ(line.find("(default)"), std::string::npos) << line;
}

}  // namespace
