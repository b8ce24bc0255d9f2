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
    std::string data = folder.Path().string();
    // The store is opened after the handler is in place, so its file tells when to send the signal.
    std::string script = RoadwheelCommand() + " --headless --seconds 1000000 --data-dir '" + data +
                         "' & pid=$!; while [ ! -e '" + data + "/preferences.sqlite3' ]; do sleep 0.05; done; " +
                         "kill -TERM $pid; wait $pid";
    int status = std::system(("{ " + script + "; } >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string line = QuitTimeLine(data);
    EXPECT_NE(line, "");
    EXPECT_EQ(line.find("(default)"), std::string::npos) << line;
}

}  // namespace
