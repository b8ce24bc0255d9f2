/*
 * Checks the two calculations behind the on-screen wheel: the signed angle a finger moves around
 * the centre, and the return to zero after release. The angle is tested with a small table of
 * named cases and then over a dense set of finger places, because rounding depends on where the
 * finger is. Neither function keeps state, so the spring tests feed each result back in as the
 * next angle.
 */
#include "game/ingame/SteeringWheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using game::SteeringWheel;

// Angles start at +x and grow towards +y, which the tests count as positive.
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
    // Results are limited to 120 degrees either way, so a move of 150 counts as 120. A half turn
    // has no natural direction, and the table fixes it at -120. A finger exactly on the centre has
    // no angle and gives 0.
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

// Finger places all around the wheel: every whole-pixel offset on a grid, near and far.
std::vector<glm::vec2> FingerOffsets() {
    std::vector<glm::vec2> offsets;
    // Steps of 7 from -150 pass from -3 to 4, so neither coordinate is ever 0. That makes 43 x 43
    // = 1849 places, plus the three added below.
    for (int y = -150; y <= 150; y += 7) {
        for (int x = -150; x <= 150; x += 7) {
            if (x != 0 || y != 0) offsets.emplace_back(x, y);
        }
    }
    offsets.emplace_back(-69.0f, 14.0f);
    offsets.emplace_back(0.25f, -0.5f);
    offsets.emplace_back(391.5f, 203.25f);
    return offsets;
}

TEST(SteeringWheelTest, AFingerThatDoesNotMoveTurnsNothingAnywhereOnTheWheel) {
    const std::vector<glm::vec2> offsets = FingerOffsets();
    std::vector<glm::vec2> turning;
    for (glm::vec2 offset : offsets) {
        // Compared exactly, since a resting finger must not make the wheel creep. A cosine one
        // float step below 1 would already give about 0.02 degrees through acos.
        if (SteeringWheel::SignedStepDegrees(offset, offset) != 0.0f) turning.push_back(offset);
    }
    // The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(turning.empty()) << turning.size() << " of " << offsets.size() << " places turn, the first ("
                                 << turning.front().x << ", " << turning.front().y << ") by "
                                 << SteeringWheel::SignedStepDegrees(turning.front(), turning.front());
}

TEST(SteeringWheelTest, AMoveAroundTheCentreStepsByItsAngleAnywhereOnTheWheel) {
    // Small turns catch lost precision, and those beyond 120 exercise the limit. Exactly 180 is
    // left out because its sign is ambiguous.
    const float turns[] = {-179.0f, -150.0f, -90.0f, -30.0f, -1.0f, -0.05f, 0.05f, 1.0f, 30.0f, 90.0f, 150.0f, 179.0f};
    for (glm::vec2 offset : FingerOffsets()) {
        for (float turn : turns) {
            for (float radiusScale : {0.5f, 1.0f, 2.0f}) {
                float r = glm::radians(turn);
                // Rotates the offset counter-clockwise by the turn, then scales it, because
                // distance from the centre must not affect the angle.
                glm::vec2 moved = radiusScale * glm::vec2(offset.x * std::cos(r) - offset.y * std::sin(r),
                                                          offset.x * std::sin(r) + offset.y * std::cos(r));
                float expected =
                    std::clamp(turn, -SteeringWheel::kMaximumStepDegrees, SteeringWheel::kMaximumStepDegrees);
                ASSERT_NEAR(SteeringWheel::SignedStepDegrees(offset, moved), expected, 2e-3f)
                    << "offset (" << offset.x << ", " << offset.y << "), turn " << turn << ", radius x" << radiusScale;
            }
        }
    }
}

TEST(SteeringWheelTest, SpringBackKeepsElevenFifteenthsPerFrameAtSixtyAndNeverOvershoots) {
    float angle = 720.0f;
    for (int frame = 0; frame < 3; ++frame) {
        // A frame at 60 per second removes 4/15 of the angle, so 720 goes to 528, then 387.2, then
        // about 283.9.
        float next = SteeringWheel::SpringBack(angle, 1.0f / 60.0f);
        EXPECT_NEAR(next / angle, 11.0f / 15.0f, 1e-5);
        angle = next;
    }
    EXPECT_FLOAT_EQ(SteeringWheel::SpringBack(-40.0f, 0.1f), 0.0f);  // t limited to 1
    // A tiny negative angle may shrink to zero but must not change sign, or the wheel would swing
    // past the centre.
    float small = -1e-3f;
    for (int frame = 0; frame < 100; ++frame) {
        small = SteeringWheel::SpringBack(small, 1.0f / 60.0f);
        EXPECT_LE(small, 0.0f);
    }
}

}  // namespace
