/*
 * Builds a Bullet capsule along the chosen local axis from a radius and a total height, both
 * scaled with the object. Each setter stores its value and asks the base class for a rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    m_direction = static_cast<int>(direction);
    MarkShapeChanged();
}

ColliderShape CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    int axis = m_direction;
    // Describe exposes the direction as a plain int, so loaded data can hold other values.
    // Unchecked, they would index s out of range and match no branch below, leaving the shape
    // null.
    if (axis < 0 || axis > 2) {
        Log::ErrorFormat("CapsuleCollider on '{0}': direction {1} is not 0, 1 or 2; using 1", Owner().Path(),
                         axis);
        axis = 1;
    }
    glm::vec3 s = glm::abs(scale);
    float along = s[axis];
    // Bullet's height excludes the caps. With radius 0.5, height 2, axis Y and scale (1, 3, 2),
    // the radius becomes 1 and the cylinder 2 * 3 - 2 * 1 = 4.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = m_radius * across;
    // A capsule shorter than its two caps is a sphere.
    float cylinder = std::max(m_height * along - 2.0f * radius, 0.0f);
    ColliderShape made;
    if (axis == 0) made.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 1) made.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    if (axis == 2) made.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return made;
}

void CapsuleCollider::Describe(ComponentDescriptor<CapsuleCollider>& d) {
    DescribeCommon(d);
    d.Field("radius", &CapsuleCollider::m_radius)
        .Field("height", &CapsuleCollider::m_height)
        .Field("direction", &CapsuleCollider::m_direction);
}

}  // namespace engine
