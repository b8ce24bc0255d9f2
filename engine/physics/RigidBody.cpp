/*
 * Stores a body's settings in plain members and passes changes and motion on to the Bullet body
 * behind it. The setters write their member first and then call Reconfigure, which does nothing
 * until OnActivate has registered the body. Velocities, forces and impulses go through BulletBody
 * instead, so without a body reads give zero and writes are dropped, not kept for later.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

// Covers a body destroyed while still registered; after OnDeactivate the flag is already false and
// nothing is removed twice.
RigidBody::~RigidBody() {
    if (m_registered) {
        if (PhysicsSystem* system = PhysicsSystem::Find()) system->RemoveRigidBody(*this);
    }
}

void RigidBody::SetMass(float massKg) {
    m_mass = massKg;
    Reconfigure();
}

void RigidBody::SetKinematic(bool isKinematic) {
    m_isKinematic = isKinematic;
    Reconfigure();
}

void RigidBody::SetDamping(float linear, float angular) {
    m_linearDamping = linear;
    m_angularDamping = angular;
    Reconfigure();
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
    m_centerOfMass = local;
    Reconfigure();
}

void RigidBody::Reconfigure() {
    if (!m_registered) return;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->ReconfigureRigidBody(*this);
}

btRigidBody* RigidBody::BulletBody() const {
    if (!m_registered) return nullptr;
    PhysicsSystem* system = PhysicsSystem::Find();
    return system ? system->BulletBodyOf(*this) : nullptr;
}

glm::vec3 RigidBody::Velocity() const {
    btRigidBody* body = BulletBody();
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& metresPerSecond) {
    if (btRigidBody* body = BulletBody()) {
        body->setLinearVelocity(ToBullet(metresPerSecond));
        // Bullet does not move a sleeping body, so without this wake-up the new velocity would
        // have no effect while it sleeps.
        body->activate(true);
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    btRigidBody* body = BulletBody();
    return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (btRigidBody* body = BulletBody()) {
        body->setAngularVelocity(ToBullet(radiansPerSecond));
        body->activate(true);
    }
}

void RigidBody::AddForce(const glm::vec3& newtons) {
    if (btRigidBody* body = BulletBody()) {
        body->applyCentralForce(ToBullet(newtons));
        body->activate(true);
    }
}

// Changes the velocity at once by impulse over mass: 10 N s on a 2 kg body adds 5 m/s.
void RigidBody::AddImpulse(const glm::vec3& newtonSeconds) {
    if (btRigidBody* body = BulletBody()) {
        body->applyCentralImpulse(ToBullet(newtonSeconds));
        body->activate(true);
    }
}

void RigidBody::OnActivate() {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (system == nullptr) return;
    // Set before the call, so BulletBody already passes its registration check while the system
    // adds this body.
    m_registered = true;
    system->AddRigidBody(*this);
}

void RigidBody::OnDeactivate() {
    if (!m_registered) return;
    // Cleared first, so a later OnDestroyed or destructor returns without a second removal.
    m_registered = false;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->RemoveRigidBody(*this);
}

void RigidBody::OnDestroyed() { OnDeactivate(); }

void RigidBody::Describe(ComponentDescriptor<RigidBody>& d) {
    d.Field("mass", &RigidBody::m_mass)
        .Field("isKinematic", &RigidBody::m_isKinematic)
        .Field("linearDamping", &RigidBody::m_linearDamping)
        .Field("angularDamping", &RigidBody::m_angularDamping)
        .Field("centerOfMass", &RigidBody::m_centerOfMass);
}

}  // namespace engine
