#include "game/ingame/SteeringWheel.h"

#include <algorithm>
#include <cmath>

namespace game {

float SteeringWheel::SignedStepDegrees(glm::vec2 a, glm::vec2 b) {
    // A finger that did not move turns nothing, whatever rounding would make of it.
    if (a == b || a == glm::vec2(0.0f) || b == glm::vec2(0.0f)) return 0.0f;
    // The arc-cosine of a rounded cosine is far off near 0; atan2 of cross and dot is not.
    float cross = a.x * b.y - a.y * b.x;
    float unsignedDegrees = glm::degrees(std::atan2(std::abs(cross), glm::dot(a, b)));
    unsignedDegrees = std::min(unsignedDegrees, kMaximumStepDegrees);
    return cross > 0.0f ? unsignedDegrees : -unsignedDegrees;
}

float SteeringWheel::SpringBack(float angleDegrees, float frameSeconds) {
    float t = std::min(kSpringBackRate * frameSeconds, 1.0f);
    return angleDegrees + (0.0f - angleDegrees) * t;
}

}  // namespace game
