// The trace's last line, from what a run ended with.
#include "game/debug/FinalState.h"

#include <gtest/gtest.h>

namespace {

TEST(FinalStateTest, TheLineNamesStateStageWheelCarAndSpeedOrNoneForWhatIsMissing) {
    struct Case {
        game::FinalState state;
        const char* line;
    };
    // Numbers are rounded, the wheel to one decimal, the car and speed to two: 37.26 gives 37.3
    // and 130.755 gives 130.76.
    game::FinalState driving{"InGame", 2, 37.26f, glm::vec3(1.234f, -0.004f, 130.755f), 11.631f};
    game::FinalState booting{};
    booting.stage = 1;
    // Without a car the speed reads none although 0.0 is set, and a wheel of -0.04 rounds to 0.0
    // without a minus sign.
    game::FinalState noCar{"Title", 15, -0.04f, std::nullopt, 0.0f};
    const Case cases[] = {
        {driving, "final state=InGame stage=2 wheel=37.3 car=1.23,0.00,130.76 speed=11.63"},  // no "-0.00"
        {booting, "final state=none stage=1 wheel=none car=none speed=none"},
        {noCar, "final state=Title stage=15 wheel=0.0 car=none speed=none"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.state.Describe(), c.line);
}

}  // namespace
