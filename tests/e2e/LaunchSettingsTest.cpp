// Settings given at launch with --setting reach the game, and a bad one stops it with its key.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the executable; returns its exit code and fills output (stdout and stderr).
int RunRoadwheel(const std::string& arguments, std::string& output) {
    FILE* pipe = popen((std::string(ROADWHEEL_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    std::ostringstream text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text << buffer;
    output = text.str();
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LaunchSettingsTest, ABadSettingStopsTheRunWithItsKeyNamed) {
    struct Case {
        const char* setting;
        const char* named;
    };
    for (Case c : {Case{"adAgent.countdownSeconds=-1", "adAgent.countdownSeconds"},
                   Case{"ads.interstitialEveryNthNext=often", "ads.interstitialEveryNthNext"},
                   Case{"ads.appKey=7", "ads.appKey"}, Case{"ads", "--setting"}}) {
        SCOPED_TRACE(c.setting);
        std::string output;
        int code = RunRoadwheel(std::string("--headless --frames 2 --setting ") + c.setting, output);
        EXPECT_NE(code, 0) << output;
        EXPECT_NE(output.find(c.named), std::string::npos) << output;
    }
}

}  // namespace
