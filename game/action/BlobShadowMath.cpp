#include "game/action/BlobShadowMath.h"

#include <cmath>

namespace game {

glm::quat YawOnly(const glm::quat& rotation) {
    // Euler angles apply yaw last, so the forward axis' heading is the yaw; when the forward axis
    // stands upright the right axis still carries it.
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    float yaw = 0.0f;
    if (forward.x * forward.x + forward.z * forward.z > 1e-10f) {
        yaw = std::atan2(forward.x, forward.z);
    } else {
        glm::vec3 right = rotation * glm::vec3(1, 0, 0);
        yaw = std::atan2(-right.z, right.x);
    }
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0));
}

}  // namespace game
