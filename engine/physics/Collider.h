#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class btCollisionShape;
class btStridingMeshInterface;

namespace engine {

class RigidBody;

// A Bullet shape with whatever it must keep alive (a triangle mesh's vertex data).
struct ColliderShape {
    ColliderShape();
    ColliderShape(ColliderShape&&) noexcept;
    ColliderShape& operator=(ColliderShape&&) noexcept;
    ~ColliderShape();

    std::unique_ptr<btStridingMeshInterface> mesh;  // before shape: the shape refers to it
    std::unique_ptr<btCollisionShape> shape;
};

// The base of the 3D collider components. A collider is a solid or a trigger volume; it
// belongs to the rigid body on its own object or on the nearest ancestor, and is static when
// there is none. Its size follows the object's scale; its place follows the object.
// Registered with the physics system while active and enabled; disabling or destroying it
// ends its contacts with exit events at once.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);
    // Offset of the shape from the object's origin, in the object's local units.
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center);

    // The rigid body on this object or the nearest ancestor that is active and enabled, or nullptr.
    RigidBody* AttachedRigidBody() const;
    // Creation order among colliders; orders events deterministically.
    std::uint64_t Serial() const { return m_serial; }

    // The shape for an object of this lossy scale, centred on the shape's own origin
    // (Center is applied by the physics system).
    virtual ColliderShape MakeShape(const glm::vec3& scale) const = 0;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

protected:
    Collider();
    // The shape's fields changed: it is rebuilt before the next physics step.
    void MarkShapeChanged();

    // Fields common to every collider, for the derived types' Describe.
    template <typename T>
    static void DescribeCommon(ComponentDescriptor<T>& d) {
        d.Custom("center", [](T& c, const Json& json, LoadContext& context) { ReadField(json, c.m_center, context); });
        d.Custom("isTrigger",
                 [](T& c, const Json& json, LoadContext& context) { ReadField(json, c.m_isTrigger, context); });
    }

    glm::vec3 m_center{0.0f};
    bool m_isTrigger = false;

private:
    std::uint64_t m_serial;
    bool m_registered = false;
};

}  // namespace engine
