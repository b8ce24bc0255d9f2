#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider along one local axis. Height is the whole length, caps included.
class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float Radius() const { return m_radius; }
    float Height() const { return m_height; }
    Direction GetDirection() const { return static_cast<Direction>(m_direction); }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(Direction direction);

    ColliderShape MakeShape(const glm::vec3& scale) const override;

    static void Describe(ComponentDescriptor<CapsuleCollider>& d);

private:
    float m_radius = 0.5f;  // local units
    float m_height = 2.0f;  // local units, caps included
    int m_direction = 1;    // 0 = X, 1 = Y, 2 = Z
};

}  // namespace engine
