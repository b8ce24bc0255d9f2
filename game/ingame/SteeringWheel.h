#pragma once

#include <glm/glm.hpp>

namespace game {

// The steering wheel's angle arithmetic, in degrees on the screen plane (counter-clockwise positive).
class SteeringWheel {
public:
    static constexpr float kMaximumStepDegrees = 120.0f;
    static constexpr float kSpringBackRate = 16.0f;  // share of the remaining angle per second, capped at 1

    // The turn from a to b around the centre (both relative to it): the unsigned angle (0 if
    // either is zero or both are the same) limited to 120, positive when b lies
    // counter-clockwise of a.
    static float SignedStepDegrees(glm::vec2 a, glm::vec2 b);
    // The angle after one frame of easing back to straight.
    static float SpringBack(float angleDegrees, float frameSeconds);
};

}  // namespace game
