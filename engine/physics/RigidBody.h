#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

class btRigidBody;

namespace engine {

class PhysicsBody;

// Makes its object move by physics: its solid colliders (on the object and on descendants
// without a rigid body of their own) form one body. A kinematic body follows its object
// (moved by code) and pushes others; a dynamic one writes its pose to the object after every
// physics step. Values set before the body joins the world take effect when it does.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    float Mass() const { return m_mass; }
    void SetMass(float massKg);
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool isKinematic);
    float LinearDamping() const { return m_linearDamping; }
    float AngularDamping() const { return m_angularDamping; }
    void SetDamping(float linear, float angular);
    // Local offset of the centre of mass from the object's origin (local units, unscaled).
    const glm::vec3& CenterOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(const glm::vec3& local);

    // World velocities of the centre of mass; zero before the body has joined the world.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& metresPerSecond);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // Force in newtons for the next step, at the centre of mass.
    void AddForce(const glm::vec3& newtons);
    void AddImpulse(const glm::vec3& newtonSeconds);

    // The Bullet body, joining the world first if it is still pending; nullptr while inactive.
    btRigidBody* BulletBody() const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    static void Describe(ComponentDescriptor<RigidBody>& d);

private:
    void Reconfigure();

    float m_mass = 1.0f;  // kg
    bool m_isKinematic = false;
    float m_linearDamping = 0.0f;    // fraction of velocity lost per second
    float m_angularDamping = 0.05f;  // fraction of angular velocity lost per second
    glm::vec3 m_centerOfMass{0.0f};
    bool m_registered = false;
};

}  // namespace engine
