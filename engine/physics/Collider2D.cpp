/*
 * Ties 2D colliders and rigid bodies to the Box2D system and builds the collider shapes. Both
 * kinds of component register on activation and unregister on deactivation, with m_registered
 * making repeated calls harmless. Box2D objects are not edited when a setting changes: the
 * component is removed and added again, through MarkShapeChanged for colliders and Reconfigure for
 * bodies. Velocity is the exception, read from and written to the live body.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2DSystem.h"
#include "engine/scene/SceneObject.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {
std::uint64_t s_nextSerial = 1;
}  // namespace

Collider2D::Collider2D() : m_serial(s_nextSerial++) {}

// Covers destruction without a prior deactivation; otherwise the flag is already clear. The
// derived part is gone by now, so removal must not lead to a MakeShape call.
Collider2D::~Collider2D() { OnDeactivate(); }

void Collider2D::SetTrigger(bool isTrigger) {
    m_isTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    m_offset = offset;
    MarkShapeChanged();
}

RigidBody2D* Collider2D::AttachedRigidBody() const {
    for (SceneObject* object = &Owner(); object != nullptr; object = object->Parent()) {
        // A disabled body is passed over, and an active one further up may take the collider.
        if (auto* body = object->GetComponent<RigidBody2D>(); body != nullptr && body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

void Collider2D::OnActivate() {
    Physics2DSystem* system = Physics2DSystem::Find();
    if (system == nullptr) return;
    m_registered = true;
    system->AddCollider(*this);
}

void Collider2D::OnDeactivate() {
    if (!m_registered) return;
    // Cleared before the system is called, so OnDestroyed and the destructor can run this again
    // without a second removal.
    m_registered = false;
    if (Physics2DSystem* system = Physics2DSystem::Find()) system->RemoveCollider(*this);
}

void Collider2D::OnDestroyed() { OnDeactivate(); }

void Collider2D::MarkShapeChanged() {
    if (!m_registered) return;
    if (Physics2DSystem* system = Physics2DSystem::Find()) {
        system->RemoveCollider(*this);
        system->AddCollider(*this);
    }
}

void BoxCollider2D::SetSize(const glm::vec2& size) {
    m_size = size;
    MarkShapeChanged();
}

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(const glm::vec2& scale, const glm::vec2& center, float angle) const {
    // The lower limit keeps a flat box from losing its area, which a Box2D polygon needs: size (0,
    // 1) at scale 1 gives half extents (0.005, 0.5).
    glm::vec2 half = glm::max(glm::abs(m_size * scale) * 0.5f, glm::vec2(0.005f));
    auto shape = std::make_unique<b2PolygonShape>();
    // Position and angle go into the vertices themselves, since a Box2D shape has no transform
    // apart from its body's.
    shape->SetAsBox(half.x, half.y, b2Vec2(center.x, center.y), angle);
    return shape;
}

void BoxCollider2D::Describe(ComponentDescriptor<BoxCollider2D>& d) {
    DescribeCommon(d);
    d.Field("size", &BoxCollider2D::m_size);
}

void CircleCollider2D::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(const glm::vec2& scale, const glm::vec2& center, float) const {
    auto shape = std::make_unique<b2CircleShape>();
    // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale (2, -3) gives 1.5.
    // The angle is ignored because turning a circle about its centre changes nothing.
    shape->m_radius = m_radius * std::max(std::abs(scale.x), std::abs(scale.y));
    shape->m_p.Set(center.x, center.y);
    return shape;
}

void CircleCollider2D::Describe(ComponentDescriptor<CircleCollider2D>& d) {
    DescribeCommon(d);
    d.Field("radius", &CircleCollider2D::m_radius);
}

RigidBody2D::~RigidBody2D() { OnDeactivate(); }

void RigidBody2D::SetKinematic(bool isKinematic) {
    m_isKinematic = isKinematic;
    Reconfigure();
}

void RigidBody2D::SetGravityScale(float scale) {
    m_gravityScale = scale;
    Reconfigure();
}

void RigidBody2D::Reconfigure() {
    // Before activation the fields alone hold the setting.
    if (!m_registered) return;
    if (Physics2DSystem* system = Physics2DSystem::Find()) {
        system->RemoveRigidBody(*this);
        system->AddRigidBody(*this);
    }
}

glm::vec2 RigidBody2D::Velocity() const {
    Physics2DSystem* system = m_registered ? Physics2DSystem::Find() : nullptr;
    // Without a registered component, a system or a body, the result is zero velocity.
    b2Body* body = system ? system->BodyOf(*this) : nullptr;
    return body ? glm::vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y) : glm::vec2(0.0f);
}

void RigidBody2D::SetVelocity(const glm::vec2& unitsPerSecond) {
    Physics2DSystem* system = m_registered ? Physics2DSystem::Find() : nullptr;
    // With no body to receive it the velocity is dropped, not kept for later.
    if (b2Body* body = system ? system->BodyOf(*this) : nullptr) {
        body->SetLinearVelocity(b2Vec2(unitsPerSecond.x, unitsPerSecond.y));
        // Box2D itself wakes a body only for a non-zero velocity; this wakes it for zero as well.
        body->SetAwake(true);
    }
}

void RigidBody2D::OnActivate() {
    Physics2DSystem* system = Physics2DSystem::Find();
    if (system == nullptr) return;
    m_registered = true;
    system->AddRigidBody(*this);
}

void RigidBody2D::OnDeactivate() {
    if (!m_registered) return;
    m_registered = false;
    if (Physics2DSystem* system = Physics2DSystem::Find()) system->RemoveRigidBody(*this);
}

void RigidBody2D::OnDestroyed() { OnDeactivate(); }

void RigidBody2D::Describe(ComponentDescriptor<RigidBody2D>& d) {
    d.Field("mass", &RigidBody2D::m_mass)
        .Field("isKinematic", &RigidBody2D::m_isKinematic)
        .Field("gravityScale", &RigidBody2D::m_gravityScale);
}

}  // namespace engine
