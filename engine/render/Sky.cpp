/*
 * Blends the sky's gradient from a direction's height and sizes its culling sphere.
 */
#include "engine/render/Sky.h"

#include "engine/scene/PositionNode.h"

#include <algorithm>

namespace engine {

glm::vec4 Sky::ColorAt(float upComponent) const {
    float t = std::clamp(upComponent, -1.0f, 1.0f);
    if (t >= 0.0f) return glm::mix(m_horizonColor, m_topColor, t);
    return glm::mix(m_horizonColor, m_bottomColor, -t);
}

BoundingSphere Sky::WorldBounds() const {
    glm::vec3 scale = glm::abs(Node().LossyScale());
    // The largest axis decides: a scale of (2, -6, 4) gives radius 3.
    return {Node().Position(), 0.5f * std::max({scale.x, scale.y, scale.z})};
}

}  // namespace engine
