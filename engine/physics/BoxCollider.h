#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box collider: size in the object's local units (scaled by the object's scale).
class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& size);

    ColliderShape MakeShape(const glm::vec3& scale) const override;

    static void Describe(ComponentDescriptor<BoxCollider>& d);

private:
    glm::vec3 m_size{1.0f};
};

}  // namespace engine
