#pragma once

#include "engine/engine/EngineSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"

#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2World;

namespace engine {

// The 2D physics of the running game: one Box2D world (gravity -9.81 along Y) in the XY
// plane, stepped in the same fixed physics steps as the 3D world. Each step: pending
// colliders and bodies join, moved static and kinematic objects move their bodies (an object
// moved by code teleports its dynamic body), the world steps, dynamic bodies write their
// pose (X, Y and the turn about Z) to their objects, and the touching pairs give trigger
// enter/stay/exit and contact begin/stay/end to the components of both objects that are
// ContactListener2D. As in Box2D, only pairs with a dynamic body ever touch.
// 2D poses are written as stepped (not interpolated for drawing).
class Physics2DSystem : public EngineSystem {
public:
    Physics2DSystem();
    ~Physics2DSystem() override;

    static Physics2DSystem* Find();

    void OnStepWorld(Engine& engine, float stepSeconds) override;
    void OnPhysicsEvents(Engine& engine) override;

    b2World& World() { return *m_world; }
    const BasicContactTracker<Collider2D, ContactPoint2D>& Contacts() const { return m_tracker; }

    // Component side.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddRigidBody(RigidBody2D& rigidBody);
    void RemoveRigidBody(RigidBody2D& rigidBody);
    b2Body* BodyOf(const RigidBody2D& rigidBody);
    void FlushPending();

private:
    struct Body;
    using Tracker = BasicContactTracker<Collider2D, ContactPoint2D>;

    Body& MakeBody(SceneObject& object, RigidBody2D* rigid);
    void Place(Collider2D& collider);
    void Unplace(Collider2D& collider, bool deliverExits);
    void DestroyBody(Body* body);
    void ApplyMass(Body& body);
    void SyncFromNodes();
    void WriteSteppedPoses();
    void CollectTouches();
    void DeliverOne(Tracker::Phase phase, const Tracker::Touch& touch);
    void DeliverTo(Collider2D& self, Collider2D& other, Tracker::Phase phase, bool trigger,
                   const std::vector<ContactPoint2D>& points, bool flip);
    glm::vec2 VelocityOf(const Collider2D& collider) const;

    std::unique_ptr<b2World> m_world;
    Tracker m_tracker;
    std::vector<std::unique_ptr<Body>> m_bodies;
    std::unordered_map<const Collider2D*, Body*> m_bodyOfCollider;
    std::unordered_map<const RigidBody2D*, Body*> m_bodyOfRigid;
    std::vector<Handle<Collider2D>> m_pendingColliders;
    std::vector<Handle<RigidBody2D>> m_pendingRigid;
};

}  // namespace engine
