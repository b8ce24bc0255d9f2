#include "game/ingame/SteeringWheel.h"

#include <algorithm>
#include <cmath>

namespace game {

float SteeringWheel::SignedStepDegrees(glm::vec2 a, glm::vec2 b) {
    float lengths = glm::length(a) * glm::length(b);
    float unsignedDegrees = 0.0f;
    if (lengths > 0.0f) {
        float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
        unsignedDegrees = glm::degrees(std::acos(cosine));
    }
    unsignedDegrees = std::clamp(unsignedDegrees, 0.0f, kMaximumStepDegrees);
    float cross = a.x * b.y - a.y * b.x;
    return cross > 0.0f ? unsignedDegrees : -unsignedDegrees;
}

float SteeringWheel::SpringBack(float angleDegrees, float frameSeconds) {
    float t = std::min(kSpringBackRate * frameSeconds, 1.0f);
    return angleDegrees + (0.0f - angleDegrees) * t;
}

}  // namespace game
