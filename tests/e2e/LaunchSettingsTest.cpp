// Settings given at launch with --setting reach the game, and a bad one stops it with its key.
#include "support/RoadwheelRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using testing_support::RunRoadwheel;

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
