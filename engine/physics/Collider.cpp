/*
 * Keeps a 3D collider's registration with the physics system in step with its life as a component.
 * Activation adds it, deactivation removes it, and a changed field while registered does both in
 * turn. The m_registered flag guards these paths, so repeated calls do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {
std::uint64_t s_nextSerial = 1;
}  // namespace

ColliderShape::ColliderShape() = default;
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;
ColliderShape::~ColliderShape() {
    shape.reset();  // the shape goes before the mesh data it reads
    mesh.reset();
}

Collider::Collider() : m_serial(s_nextSerial++) {}

Collider::~Collider() {
    // Normally removed when deactivated; this covers an object torn down without that.
    if (m_registered) {
        if (PhysicsSystem* system = PhysicsSystem::Find()) system->ForgetCollider(*this);
    }
}

void Collider::SetTrigger(bool isTrigger) {
    // An unchanged value skips the removal and re-adding.
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    m_center = center;
    MarkShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
    for (SceneObject* object = &Owner(); object != nullptr; object = object->Parent()) {
        // A disabled body does not end the search; the walk goes on to the parents.
        if (RigidBody* body = object->GetComponent<RigidBody>(); body != nullptr && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnActivate() {
    PhysicsSystem* system = PhysicsSystem::Find();
    // The flag stays false here, so later changes and deactivation leave the system alone.
    if (system == nullptr) return;
    m_registered = true;
    system->AddCollider(*this);
}

void Collider::OnDeactivate() {
    if (!m_registered) return;
    m_registered = false;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->RemoveCollider(*this);
}

void Collider::OnDestroyed() { OnDeactivate(); }

void Collider::MarkShapeChanged() {
    // An unregistered collider just keeps the new value in its fields.
    if (!m_registered) return;
    if (PhysicsSystem* system = PhysicsSystem::Find()) {
        system->RemoveCollider(*this);
        system->AddCollider(*this);
    }
}

}  // namespace engine
