#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// The turn about the vertical axis alone of a rotation (its yaw, with pitch and roll dropped).
glm::quat YawOnly(const glm::quat& rotation);

}  // namespace game
