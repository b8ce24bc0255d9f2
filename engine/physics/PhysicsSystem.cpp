/*
 * Runs the fixed physics step, carries poses between scene nodes and Bullet bodies, delivers
 * contact events and answers ray casts. A step first undoes the drawn poses, joins pending
 * components and takes in node moves; then it simulates, writes the results to the nodes and
 * gathers the touching pairs, which DeliverEvents later turns into callbacks. Node versions tie
 * this together: each pose written here stores the resulting version, so a different one later
 * means that the object was moved by something else.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/engine/ProjectSettings.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kPhysicsSection = "physics";
// Solid contacts within this distance count as touching (Bullet keeps points this close).
constexpr float kSolidTouchMetres = 0.02f;
// Trigger volumes count only real overlap.
constexpr float kTriggerTouchMetres = 0.0f;

// The offset is in the node's axes, so it is turned before it is added. A node at (1, 0, 0) turned
// 90 degrees about Y, with an offset of (0, 0, 2), puts the body at (3, 0, 0).
btTransform NodePose(const SceneObject& object, const glm::vec3& offsetLocal) {
    glm::vec3 position = object.Node().Position();
    glm::quat rotation = object.Node().Rotation();
    return ToBullet(position + rotation * offsetLocal, rotation);
}

// rotationOfPose: pose.getRotation(), when the caller has it already.
void WritePose(SceneObject& object, const btTransform& pose, const btQuaternion& rotationOfPose,
               const glm::vec3& offsetLocal) {
    // The inverse of NodePose: the offset is turned by the new rotation and taken off the body's
    // origin to get the node's position.
    glm::quat rotation = ToGlm(rotationOfPose);
    object.Node().SetPositionAndRotation(ToGlm(pose.getOrigin()) - rotation * offsetLocal, rotation);
}

}  // namespace

PhysicsSystem::PhysicsSystem(const ProjectSettings& settings)
    : m_layers(PhysicsLayers::FromSettings(settings.Section(kPhysicsSection), settings.File())) {
    // Static bodies never move by themselves: their bounds are updated only when moved.
    World().setForceUpdateAllAabbs(false);
}

PhysicsSystem::~PhysicsSystem() {
    // Vehicles let go first, while the bodies and the world still exist. Each record then stops
    // listening to its node and leaves the world before the records, which own the Bullet bodies,
    // are freed.
    for (WheeledVehicle* vehicle : m_vehicles) vehicle->Teardown();
    m_vehicles.clear();
    for (auto& record : m_bodies) {
        record->StopFollowingMoves();
        RemoveFromWorld(*record);
    }
    m_movingBodies.clear();
    m_bodies.clear();
}

PhysicsSystem* PhysicsSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->System<PhysicsSystem>() : nullptr;
}

// ---- frame phases -------------------------------------------------------------------------

void PhysicsSystem::OnInput(Engine&) { RestoreSteppedPoses(); }

void PhysicsSystem::OnStepWorld(Engine&, float stepSeconds) { Step(stepSeconds); }

void PhysicsSystem::OnPhysicsEvents(Engine&) { DeliverEvents(); }

void PhysicsSystem::OnAnimate(Engine& engine, float) {
    WriteInterpolatedPoses(std::clamp(engine.Clock().PhysicsInterpolation(), 0.0f, 1.0f));
}

void PhysicsSystem::Step(float stepSeconds) {
    // The order matters. Nodes must hold stepped poses, not drawn ones, before they are read, and
    // pending bodies must exist before nodes are synced into them. Velocities are recorded last
    // before the simulation, so they include any change the vehicles made to them.
    RestoreSteppedPoses();
    FlushPending();
    SyncFromNodes();
    // An index with a fresh size check stays valid if the list grows during the call.
    for (std::size_t i = 0; i < m_vehicles.size(); ++i) m_vehicles[i]->BeforeStep(*this, stepSeconds);
    RecordVelocities();
    // With zero sub-steps Bullet advances once by exactly stepSeconds, without accumulating time
    // or interpolating on its own.
    World().stepSimulation(stepSeconds, 0);
    WriteSteppedPoses();
    for (std::size_t i = 0; i < m_vehicles.size(); ++i) m_vehicles[i]->AfterStep();
    CollectTouches();
}

void PhysicsSystem::DeliverEvents() {
    m_tracker.EndStep([this](ContactTracker::Phase phase, const ContactTracker::Touch& touch) {
        DeliverOne(phase, touch);
    });
}

void PhysicsSystem::WriteInterpolatedPoses(float alpha) {
    for (PhysicsBody* record : m_movingBodies) {
        // Kinematic bodies are left out because their pose comes from the node, not from the
        // simulation.
        if (record->kind != PhysicsBody::Kind::Dynamic || !record->inWorld) continue;
        // Moved by code since the last step: the next step takes that pose; draw it as it is.
        if (record->object->Node().Version() != record->nodeVersion) continue;
        btTransform drawn;
        // An alpha of 0 gives the pose before the last step and 1 the pose after it: between x = 2
        // and x = 4, an alpha of 0.25 draws x = 2.5.
        drawn.setOrigin(record->previous.getOrigin().lerp(record->current.getOrigin(), alpha));
        drawn.setRotation(record->previousRotation.slerp(record->currentRotation, alpha));
        WritePose(*record->object, drawn, drawn.getRotation(), record->offsetLocal);
        // Taking over the new version keeps this write from passing for a teleport in the restore
        // that follows.
        record->nodeVersion = record->object->Node().Version();
    }
    m_interpolated = true;
}

void PhysicsSystem::RestoreSteppedPoses() {
    // Both the input phase and every step call this, so only the first call after a drawn pose has
    // work to do.
    if (!m_interpolated) return;
    m_interpolated = false;
    for (PhysicsBody* record : m_movingBodies) {
        if (record->kind != PhysicsBody::Kind::Dynamic || !record->inWorld) continue;
        // An object moved by code since the drawn pose was written keeps that move (a teleport).
        PositionNode& node = record->object->Node();
        // The recorded version stays old in this case, which is how SyncFromNode notices the
        // teleport later.
        if (node.Version() != record->nodeVersion) continue;
        if (record->steppedLocalKept) {
            // The same pose, parents and offset as at that write: its result, copied.
            node.RestoreLocalPose(record->steppedLocalPosition, record->steppedLocalRotation);
        } else {
            WritePose(*record->object, record->current, record->currentRotation, record->offsetLocal);
            // Kept for later restores, since several frames may be drawn between two steps.
            record->KeepSteppedLocal(node);
        }
        record->nodeVersion = node.Version();
    }
}

// ---- per-step work --------------------------------------------------------------------------

void PhysicsSystem::SyncFromNodes() {
    for (PhysicsBody* record : m_movingBodies) SyncFromNode(*record);
    for (PhysicsBody* record : m_movedStatics) {
        // Clearing the flag lets the next move of the node list the record again.
        record->queuedAsMoved = false;
        SyncFromNode(*record);
    }
    m_movedStatics.clear();
}

// Pushes the node's pose into the body if the node's version changed since physics last used it. A
// kinematic body then needs only the world transform, a static one also has its bounds refreshed,
// and a dynamic one starts afresh at the new pose and is woken.
void PhysicsSystem::SyncFromNode(PhysicsBody& record) {
    if (!record.inWorld) return;
    std::uint64_t version = record.object->Node().Version();
    if (version == record.nodeVersion) return;
    record.nodeVersion = version;
    btTransform pose = NodePose(*record.object, record.offsetLocal);
    btRigidBody& body = *record.body;
    body.setWorldTransform(pose);
    if (record.kind == PhysicsBody::Kind::Kinematic) return;  // Bullet derives its velocity
    body.setInterpolationWorldTransform(pose);
    if (record.kind == PhysicsBody::Kind::Static) {
        // The constructor turned off the bounds update for resting bodies, so without this call
        // the broadphase would still find the body at its old place.
        World().updateSingleAabb(&body);
    } else {
        // With both poses alike the object is drawn at its new place at once, instead of sliding
        // there from the old one.
        record.SetPoses(pose);
        // A sleeping body would otherwise hang where it was put.
        body.activate(true);
    }
}

void PhysicsSystem::RecordVelocities() {
    // Contacts report the velocities the bodies met with, before the solver separated them.
    for (PhysicsBody* record : m_movingBodies) {
        if (record->inWorld) record->velocityBefore = ToGlm(record->body->getLinearVelocity());
    }
}

void PhysicsSystem::WriteSteppedPoses() {
    for (PhysicsBody* record : m_movingBodies) {
        if (record->kind != PhysicsBody::Kind::Dynamic || !record->inWorld) continue;
        record->AdvancePose(record->body->getWorldTransform());
        WritePose(*record->object, record->current, record->currentRotation, record->offsetLocal);
        record->KeepSteppedLocal(record->object->Node());
        // Without this the next sync would read the step's own result back as a teleport and wake
        // sleeping bodies.
        record->nodeVersion = record->object->Node().Version();
    }
}

void PhysicsSystem::CollectTouches() {
    m_tracker.BeginStep();
    btCollisionDispatcher& dispatcher = m_world.Dispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        // MakeStandalone and MakeRigid store the record as the user pointer; a body without one
        // has no collider to report.
        auto* body0 = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
        auto* body1 = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (body0 == nullptr || body1 == nullptr) continue;
        // One side without contact response is enough to make it a trigger pair.
        bool trigger = !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
        float limit = trigger ? kTriggerTouchMetres : kSolidTouchMetres;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // The distance is negative where the shapes overlap. At a gap of 0.01 m a solid pair
            // counts as touching and a trigger pair does not.
            if (point.getDistance() > limit) continue;
            Collider* collider0 = body0->ColliderAt(point.m_index0);
            Collider* collider1 = body1->ColliderAt(point.m_index1);
            if (collider0 == nullptr || collider1 == nullptr || collider0 == collider1) continue;
            // Bullet's normal on body 1 points towards body 0.
            ContactPoint contact{ToGlm(point.getPositionWorldOnB()), ToGlm(point.m_normalWorldOnB),
                                 static_cast<float>(point.getDistance())};
            m_tracker.AddPoint(*collider0, *collider1, trigger, contact);
        }
    }
}

// ---- event delivery -------------------------------------------------------------------------

void PhysicsSystem::DeliverOne(ContactTracker::Phase phase, const ContactTracker::Touch& touch) {
    DeliverTo(*touch.a, *touch.b, phase, touch.trigger, touch.points, false);
    // The same points serve both sides; for b their normals are reversed.
    DeliverTo(*touch.b, *touch.a, phase, touch.trigger, touch.points, true);
}

void PhysicsSystem::DeliverTo(Collider& self, Collider& other, ContactTracker::Phase phase, bool trigger,
                              const std::vector<ContactPoint>& points, bool flipNormals) {
    // A collider being disabled or destroyed produces no events; only the other side hears the pair end.
    if (!self.IsActiveAndEnabled()) return;
    // The components of the collider's object, and of its rigid body's object when that is another.
    std::vector<Handle<Component>> targets = std::move(m_spareTargets);
    targets.clear();
    auto collect = [&targets](const SceneObject& object) {
        for (const auto& component : object.Components()) targets.emplace_back(component.get());
    };
    collect(self.Owner());
    auto found = m_bodyOfCollider.find(&self);
    // The record names the body the collider is simulated with; AttachedRigidBody is asked only
    // when there is no record.
    RigidBody* rigid = found != m_bodyOfCollider.end() ? found->second->rigidBody : self.AttachedRigidBody();
    if (rigid != nullptr && &rigid->Owner() != &self.Owner()) collect(rigid->Owner());

    Contact contact;
    if (!trigger) {
        contact.thisCollider = &self;
        contact.otherCollider = &other;
        contact.points = std::move(m_sparePoints);
        contact.points.assign(points.begin(), points.end());
        for (ContactPoint& point : contact.points) {
            if (flipNormals) point.normalWorld = -point.normalWorld;
            contact.normalWorld += point.normalWorld;
        }
        // Opposing normals can cancel out, and normalizing a sum near zero would divide by almost
        // nothing, so such a sum is left as it is.
        if (glm::length(contact.normalWorld) > 1e-6f) contact.normalWorld = glm::normalize(contact.normalWorld);
        // The other collider's velocity as seen from this one: self at 5 m/s and other at 2 m/s
        // along X give -3 along X.
        contact.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    }
    for (const Handle<Component>& target : targets) {
        // A handler called earlier in this loop may have destroyed or disabled a later target, so
        // each handle is resolved and checked just before its call.
        Component* component = target.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        if (trigger) {
            if (phase == ContactTracker::Phase::Enter) component->OnTriggerEnter(other);
            if (phase == ContactTracker::Phase::Stay) component->OnTriggerStay(other);
            if (phase == ContactTracker::Phase::Exit) component->OnTriggerExit(other);
        } else {
            if (phase == ContactTracker::Phase::Enter) component->OnContactBegin(contact);
            if (phase == ContactTracker::Phase::Stay) component->OnContactStay(contact);
            if (phase == ContactTracker::Phase::Exit) component->OnContactEnd(contact);
        }
    }
    m_spareTargets = std::move(targets);
    if (!trigger) m_sparePoints = std::move(contact.points);
}

// Gives the linear velocity of the whole body. Static records keep their initial zero, because
// RecordVelocities walks only the moving ones.
glm::vec3 PhysicsSystem::VelocityOf(const Collider& collider) const {
    auto found = m_bodyOfCollider.find(&collider);
    return found == m_bodyOfCollider.end() ? glm::vec3(0.0f) : found->second->velocityBefore;
}

// Makes the tracker forget the collider. With deliver set, the pairs the tracker reports go
// through DeliverOne at once, so handlers can run inside this call; otherwise no callback is
// passed.
void PhysicsSystem::EndPairs(Collider& collider, bool deliver) {
    if (!deliver) {
        m_tracker.Forget(collider, nullptr);
        return;
    }
    m_tracker.Forget(collider, [this](ContactTracker::Phase phase, const ContactTracker::Touch& touch) {
        DeliverOne(phase, touch);
    });
}

// ---- queries --------------------------------------------------------------------------------

bool PhysicsSystem::Raycast(const glm::vec3& originWorld, const glm::vec3& direction, float maxDistance,
                            RaycastHit& hit, std::uint32_t layerMask) {
    // A direction without length cannot be normalized, and a distance of zero or less covers
    // nothing, so both count as a miss.
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return false;
    // Colliders added since the last flush have to join the world before a ray can find them.
    FlushPending();
    glm::vec3 to = originWorld + glm::normalize(direction) * maxDistance;
    RayQuery::Filter filter;
    filter.mask = static_cast<int>(layerMask);
    RayQuery::Hit found;
    if (!RayQuery(World(), filter).Closest(ToBullet(originWorld), ToBullet(to), found)) return false;
    auto* record = static_cast<PhysicsBody*>(found.object->getUserPointer());
    hit.collider = record ? record->ColliderAt(record->standalone ? -1 : found.part) : nullptr;
    hit.pointWorld = ToGlm(found.pointWorld);
    hit.normalWorld = ToGlm(found.normalWorld);
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 20 m ray is 5 m.
    hit.distance = static_cast<float>(found.fraction) * maxDistance;
    // A hit without a known collider is reported as a miss, though the other fields of hit are
    // filled by then.
    return hit.collider != nullptr;
}

}  // namespace engine
