#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class b2Shape;

namespace engine {

class Collider2D;
class RigidBody2D;

// One point of a 2D solid contact, in world units of the XY plane.
struct ContactPoint2D {
    glm::vec2 pointWorld{0.0f};
    glm::vec2 normalWorld{0.0f};  // from the other collider towards this one
};

// A 2D solid contact as seen from one of its colliders; valid during the call only.
struct Contact2D {
    Collider2D* thisCollider = nullptr;
    Collider2D* otherCollider = nullptr;
    std::vector<ContactPoint2D> points;  // empty when the contact ends
    glm::vec2 normalWorld{0.0f};         // mean normal, from the other collider towards this one
    glm::vec2 relativeVelocity{0.0f};    // other's body minus this one's, before the step's response
    Collider2D& Other() const { return *otherCollider; }
};

// Components that hear the 2D events of their object implement this next to Component.
class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    virtual void OnContactBegin2D(const Contact2D&) {}
    virtual void OnContactStay2D(const Contact2D&) {}
    virtual void OnContactEnd2D(const Contact2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
};

// The base of the 2D colliders (Box2D). They live in the XY plane of their object's world
// position, turned by its rotation about Z, sized by its X and Y scale. A collider belongs to
// the RigidBody2D on its object or the nearest ancestor, and is static without one. Disabling
// or destroying it ends its contacts with exit events at once.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);
    const glm::vec2& Offset() const { return m_offset; }
    void SetOffset(const glm::vec2& offset);
    std::uint64_t Serial() const { return m_serial; }
    RigidBody2D* AttachedRigidBody() const;

    // The shape for this scale, placed at center (in the body's frame).
    virtual std::unique_ptr<b2Shape> MakeShape(const glm::vec2& scale, const glm::vec2& center, float angle) const = 0;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

protected:
    Collider2D();
    void MarkShapeChanged();

    template <typename T>
    static void DescribeCommon(ComponentDescriptor<T>& d) {
        d.Custom("offset", [](T& c, const Json& json, LoadContext& context) { ReadField(json, c.m_offset, context); });
        d.Custom("isTrigger",
                 [](T& c, const Json& json, LoadContext& context) { ReadField(json, c.m_isTrigger, context); });
    }

    glm::vec2 m_offset{0.0f};
    bool m_isTrigger = false;

private:
    std::uint64_t m_serial;
    bool m_registered = false;
};

// A box in the XY plane; size in local units.
class BoxCollider2D : public Collider2D {
public:
    const glm::vec2& Size() const { return m_size; }
    void SetSize(const glm::vec2& size);
    std::unique_ptr<b2Shape> MakeShape(const glm::vec2& scale, const glm::vec2& center, float angle) const override;
    static void Describe(ComponentDescriptor<BoxCollider2D>& d);

private:
    glm::vec2 m_size{1.0f};
};

// A circle in the XY plane; the radius follows the larger of the X and Y scale.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    std::unique_ptr<b2Shape> MakeShape(const glm::vec2& scale, const glm::vec2& center, float angle) const override;
    static void Describe(ComponentDescriptor<CircleCollider2D>& d);

private:
    float m_radius = 0.5f;
};

// Makes its object move by 2D physics (dynamic), or lets code move it and push others (kinematic).
class RigidBody2D : public Component {
public:
    ~RigidBody2D() override;
    float Mass() const { return m_mass; }
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool isKinematic);
    float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    glm::vec2 Velocity() const;
    void SetVelocity(const glm::vec2& unitsPerSecond);

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    static void Describe(ComponentDescriptor<RigidBody2D>& d);

private:
    void Reconfigure();
    float m_mass = 1.0f;  // kg
    bool m_isKinematic = false;
    float m_gravityScale = 1.0f;
    bool m_registered = false;
};

}  // namespace engine
