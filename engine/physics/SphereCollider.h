#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere collider; the radius follows the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    ColliderShape MakeShape(const glm::vec3& scale) const override;

    static void Describe(ComponentDescriptor<SphereCollider>& d);

private:
    float m_radius = 0.5f;  // local units
};

}  // namespace engine
