#include "game/ingame/SteeringWheel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::SteeringWheel;

glm::vec2 AtDegrees(float degrees, float radius = 100.0f) {
    float r = glm::radians(degrees);
    return {radius * std::cos(r), radius * std::sin(r)};
}

TEST(SteeringWheelTest, StepIsTheLimitedSignedAngleAroundTheCentre) {
    struct Case {
        const char* name;
        glm::vec2 from, to;
        float expected;
    };
    const Case cases[] = {
        {"finger that does not move", AtDegrees(30), AtDegrees(30), 0.0f},
        {"90 counter-clockwise", AtDegrees(0), AtDegrees(90), 90.0f},
        {"45 clockwise", AtDegrees(90), AtDegrees(45), -45.0f},
        {"a jump past 120 counts 120", AtDegrees(0), AtDegrees(150), 120.0f},
        {"exactly 180 has no cross product and counts -120", AtDegrees(0), AtDegrees(180), -120.0f},
        {"zero-length vector", glm::vec2(0.0f), AtDegrees(90), 0.0f},
        {"distance to the centre does not matter", AtDegrees(0, 10), AtDegrees(60, 300), 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SteeringWheel::SignedStepDegrees(c.from, c.to), c.expected, 1e-3);
    }
}

TEST(SteeringWheelTest, SpringBackKeepsElevenFifteenthsPerFrameAtSixtyAndNeverOvershoots) {
    float angle = 720.0f;
    for (int frame = 0; frame < 3; ++frame) {
        float next = SteeringWheel::SpringBack(angle, 1.0f / 60.0f);
        EXPECT_NEAR(next / angle, 11.0f / 15.0f, 1e-5);
        angle = next;
    }
    EXPECT_FLOAT_EQ(SteeringWheel::SpringBack(-40.0f, 0.1f), 0.0f);  // t limited to 1
    float small = -1e-3f;
    for (int frame = 0; frame < 100; ++frame) {
        small = SteeringWheel::SpringBack(small, 1.0f / 60.0f);
        EXPECT_LE(small, 0.0f);
    }
}

}  // namespace
