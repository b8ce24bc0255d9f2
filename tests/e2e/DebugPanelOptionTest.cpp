// The executable's --debug-panel: without it the in-game scene's debug panel is gone before a
// finger can reach it; with it the panel answers taps.
#include <gtest/gtest.h>

#include "support/RoadwheelRun.h"

namespace {

using testing_support::RoadwheelResult;
using testing_support::RunRoadwheel;
using testing_support::TempFolder;

TEST(DebugPanelOptionTest, OnlyWithTheOptionDoesTheDebugPanelTakeTaps) {
    struct Case {
        const char* option;
        bool panelGone;
    };
    const Case cases[] = {{"", true}, {"--debug-panel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempFolder data;
        TempFolder scratch;
        RoadwheelResult result =
            RunRoadwheel(std::string("--headless ") + c.option + " --data-dir '" + data.Path().string() +
                             "' --replay '" ROADWHEEL_REPLAYS_DIR "/debug_panel_taps.txt'",
                         scratch);
        EXPECT_EQ(result.exitCode, 0) << result.both;
        bool skipped = result.both.find("'SwitchButton'") != std::string::npos;
        EXPECT_EQ(skipped, c.panelGone) << result.both;
        EXPECT_EQ(result.both.find("'HudSwitch'") != std::string::npos, c.panelGone) << result.both;
    }
}

}  // namespace
