#pragma once

#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

// The six planes of a camera's view volume, taken from its view-projection matrix.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the sphere lies wholly outside one of the planes.
    bool Intersects(const BoundingSphere& sphere) const;

private:
    std::array<glm::vec4, 6> m_planes;  // normal (pointing inside) and distance, normalised
};

}  // namespace engine
