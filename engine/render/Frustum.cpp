/*
 * Extracts the six clip planes of a view-projection matrix and tests spheres against them.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix
    m_planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : m_planes) {
        float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::Intersects(const BoundingSphere& sphere) const {
    for (const glm::vec4& plane : m_planes) {
        // Normals point inside, so radius 2 at signed distance -3 is wholly outside, while at -1
        // it still reaches in.
        if (glm::dot(glm::vec3(plane), sphere.centreWorld) + plane.w < -sphere.radius) return false;
    }
    return true;
}

}  // namespace engine
