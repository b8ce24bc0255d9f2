/*
 * Supplies a Bullet box as the collider's shape and asks for a rebuild when the size changes.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    MarkShapeChanged();
}

ColliderShape BoxCollider::MakeShape(const glm::vec3& scale) const {
    // btBoxShape takes half extents, positive even under mirroring: size 2 at scale -3 gives 3.
    glm::vec3 half = glm::abs(m_size * scale) * 0.5f;
    ColliderShape made;
    made.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    return made;
}

void BoxCollider::Describe(ComponentDescriptor<BoxCollider>& d) {
    DescribeCommon(d);
    d.Field("size", &BoxCollider::m_size);
}

}  // namespace engine
