#pragma once

#include "engine/engine/EngineSystem.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsLayers.h"

#include <glm/glm.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

class btRigidBody;

namespace engine {

class Collider;
class PhysicsBody;
class ProjectSettings;
class RigidBody;
class WheeledVehicle;

// What a ray hit.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 pointWorld{0.0f};
    glm::vec3 normalWorld{0.0f};
    float distance = 0.0f;  // metres from the origin
};

// The 3D physics of the running game: one Bullet world (gravity -9.81 m/s^2 along Y), stepped
// only in the engine's fixed physics steps, with the colliders, rigid bodies and vehicles of
// the active objects. Each step:
//   1. pending colliders and bodies join, moved static and kinematic objects move their
//      colliders, and an object moved by code puts its dynamic body there (a teleport);
//   2. vehicles apply their last drive values; the world steps once;
//   3. dynamic bodies write their stepped pose to their objects;
//   4. (events phase) the touching pairs are compared with the last step's: trigger
//      enter/stay/exit and contact begin/stay/end go to the components of both objects.
// Drawn poses: after the frame's steps the animate phase writes each dynamic body's pose
// interpolated between its last two steps (by GameClock::PhysicsInterpolation) into its
// object's node, which cameras and the renderer read; the next frame's input phase puts the
// stepped pose back, so game code and physics always work on the stepped state.
class PhysicsSystem : public EngineSystem {
public:
    // Reads the "physics" section of the settings; throws ContentError on a bad value.
    explicit PhysicsSystem(const ProjectSettings& settings);
    ~PhysicsSystem() override;

    // The running engine's physics system, or nullptr.
    static PhysicsSystem* Find();

    void OnInput(Engine& engine) override;
    void OnStepWorld(Engine& engine, float stepSeconds) override;
    void OnPhysicsEvents(Engine& engine) override;
    void OnAnimate(Engine& engine, float deltaSeconds) override;

    // One step of the world as the engine makes it (sync, vehicles, step, poses), then the events.
    void Step(float stepSeconds);
    void DeliverEvents();
    // Drawn poses at fraction alpha (0..1) between the last two steps.
    void WriteInterpolatedPoses(float alpha);
    void RestoreSteppedPoses();

    // First hit of a ray against solid colliders on layers in layerMask, within maxDistance.
    bool Raycast(const glm::vec3& originWorld, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = 0xFFFFFFFFu);

    const PhysicsLayers& Layers() const { return m_layers; }
    btDiscreteDynamicsWorld& World() { return m_world.World(); }
    const ContactTracker& Contacts() const { return m_tracker; }
    std::size_t BodyCount() const { return m_bodies.size(); }

    // Component side.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Drops a collider without events (its object is being torn down).
    void ForgetCollider(Collider& collider);
    void AddRigidBody(RigidBody& rigidBody);
    void RemoveRigidBody(RigidBody& rigidBody);
    void ReconfigureRigidBody(RigidBody& rigidBody);
    btRigidBody* BulletBodyOf(const RigidBody& rigidBody);
    void AddVehicle(WheeledVehicle& vehicle);
    void RemoveVehicle(WheeledVehicle& vehicle);
    // Joins pending colliders and bodies and rebuilds changed bodies.
    void FlushPending();

private:
    void Unplace(Collider& collider, bool deliverExits);
    void PlaceCollider(Collider& collider);
    PhysicsBody& MakeStandalone(Collider& collider);
    PhysicsBody& MakeRigid(RigidBody& rigidBody);
    void AdoptSubtreeColliders(RigidBody& rigidBody);
    void Rebuild(PhysicsBody& record);
    void ConfigureRigid(PhysicsBody& record);
    void AddToWorld(PhysicsBody& record);
    void RemoveFromWorld(PhysicsBody& record);
    void DestroyRecord(PhysicsBody* record);
    void SyncFromNodes();
    void SyncFromNode(PhysicsBody& record);
    void RecordVelocities();
    void WriteSteppedPoses();
    void CollectTouches();
    void DeliverOne(ContactTracker::Phase phase, const ContactTracker::Touch& touch);
    void DeliverTo(Collider& self, Collider& other, ContactTracker::Phase phase, bool trigger,
                   const std::vector<ContactPoint>& points, bool flipNormals);
    glm::vec3 VelocityOf(const Collider& collider) const;
    void EndPairs(Collider& collider, bool deliver);

    PhysicsLayers m_layers;
    BulletWorld m_world;
    ContactTracker m_tracker;
    std::vector<std::unique_ptr<PhysicsBody>> m_bodies;
    // The bodies that are not static, in the same order: the per-step pose and velocity passes
    // walk these, so a stage's road and walls cost them nothing.
    std::vector<PhysicsBody*> m_movingBodies;
    // Static bodies whose objects were moved since the last step (each listed once).
    std::vector<PhysicsBody*> m_movedStatics;
    std::unordered_map<const Collider*, PhysicsBody*> m_bodyOfCollider;
    std::unordered_map<const RigidBody*, PhysicsBody*> m_bodyOfRigid;
    std::vector<Handle<Collider>> m_pendingColliders;
    std::vector<Handle<RigidBody>> m_pendingRigid;
    std::vector<WheeledVehicle*> m_vehicles;
    // The last delivery's target list and contact points, kept for their storage (a delivery
    // inside a handler takes empty ones).
    std::vector<Handle<Component>> m_spareTargets;
    std::vector<ContactPoint> m_sparePoints;
    bool m_anyDirty = false;
    bool m_interpolated = false;  // drawn poses are in the nodes
};

}  // namespace engine
