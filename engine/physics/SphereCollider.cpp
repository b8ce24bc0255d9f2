/*
 * Builds a Bullet sphere from a local radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

ColliderShape SphereCollider::MakeShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    ColliderShape made;
    // Bullet spheres cannot be stretched, so one axis decides: radius 0.5 at scale (-2, 1, 1)
    // gives 1.
    made.shape = std::make_unique<btSphereShape>(m_radius * std::max({s.x, s.y, s.z}));
    return made;
}

void SphereCollider::Describe(ComponentDescriptor<SphereCollider>& d) {
    DescribeCommon(d);
    d.Field("radius", &SphereCollider::m_radius);
}

}  // namespace engine
