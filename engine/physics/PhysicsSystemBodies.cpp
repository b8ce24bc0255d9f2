// The physics system's bookkeeping: colliders, rigid bodies and vehicles joining and leaving
// the world, and the Bullet bodies built for them.
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kBadLayerFormat = "'{0}': layer {1} is outside 0..31; it collides as layer 0";
constexpr float kMinimumMassKg = 0.001f;

btTransform PoseOf(const SceneObject& object, const glm::vec3& offsetLocal) {
    glm::vec3 position = object.Node().Position();
    glm::quat rotation = object.Node().Rotation();
    return ToBullet(position + rotation * offsetLocal, rotation);
}

// Solid colliders under a rigid body join its compound shape; triggers and meshes stay
// bodies of their own.
bool IsStandalone(const Collider& collider, const RigidBody* rigid) {
    return rigid == nullptr || collider.IsTrigger() || dynamic_cast<const MeshCollider*>(&collider) != nullptr;
}

}  // namespace

// Only queues the collider; its body is made in FlushPending. The queue holds handles, so an entry
// whose collider is gone by then is skipped.
void PhysicsSystem::AddCollider(Collider& collider) { m_pendingColliders.emplace_back(&collider); }

void PhysicsSystem::RemoveCollider(Collider& collider) { Unplace(collider, true); }

void PhysicsSystem::ForgetCollider(Collider& collider) { Unplace(collider, false); }

// Takes the collider out of the queue, the tracker and its record. The end events go out before
// the map entry is erased, because DeliverTo and VelocityOf look the collider up there. A
// standalone collider loses its whole record, while one in a compound leaves a null in its slot so
// that the other child indices stay right.
void PhysicsSystem::Unplace(Collider& collider, bool deliverExits) {
    std::erase_if(m_pendingColliders, [&collider](const Handle<Collider>& h) { return h.Get() == &collider; });
    EndPairs(collider, deliverExits);
    // Looked up only after the events, since a handler may have changed the map.
    auto found = m_bodyOfCollider.find(&collider);
    if (found == m_bodyOfCollider.end()) return;
    PhysicsBody* record = found->second;
    m_bodyOfCollider.erase(found);
    if (record->standalone == &collider) {
        DestroyRecord(record);
        return;
    }
    // The compound keeps the shape until the rebuild before the next step; events skip the slot.
    std::replace(record->children.begin(), record->children.end(), &collider, static_cast<Collider*>(nullptr));
    record->dirty = true;
    m_anyDirty = true;
}

void PhysicsSystem::AddRigidBody(RigidBody& rigidBody) { m_pendingRigid.emplace_back(&rigidBody); }

// Takes the body out of the simulation and queues its still active colliders, so that the next
// flush places each one by what AttachedRigidBody says then.
void PhysicsSystem::RemoveRigidBody(RigidBody& rigidBody) {
    std::erase_if(m_pendingRigid, [&rigidBody](const Handle<RigidBody>& h) { return h.Get() == &rigidBody; });
    auto found = m_bodyOfRigid.find(&rigidBody);
    if (found == m_bodyOfRigid.end()) return;
    PhysicsBody* record = found->second;
    // Its colliders leave with it; those still active join again (static, or under an ancestor's body).
    for (Collider* collider : record->children) {
        if (collider == nullptr) continue;
        EndPairs(*collider, true);
        // PlaceCollider ignores a collider that still has an entry, so it must go before the
        // collider can be placed again.
        m_bodyOfCollider.erase(collider);
        if (collider->IsActiveAndEnabled()) m_pendingColliders.emplace_back(collider);
    }
    record->children.clear();
    // Triggers and meshes that followed it become static.
    std::vector<Collider*> subtree;
    rigidBody.Owner().GetComponentsInChildren<Collider>(subtree);
    for (Collider* collider : subtree) {
        auto placed = m_bodyOfCollider.find(collider);
        // MakeStandalone gives the kinematic kind to colliders under a rigid body. Static records
        // do not follow a body and can stay.
        if (placed == m_bodyOfCollider.end() || placed->second->kind != PhysicsBody::Kind::Kinematic) continue;
        if (placed->second->standalone != collider) continue;
        RemoveCollider(*collider);
        if (collider->IsActiveAndEnabled()) m_pendingColliders.emplace_back(collider);
    }
    DestroyRecord(record);
}

// Only marks the record, so several changes before the next flush cost one rebuild. A body without
// a record needs no mark, as it reads its settings when it is built.
void PhysicsSystem::ReconfigureRigidBody(RigidBody& rigidBody) {
    auto found = m_bodyOfRigid.find(&rigidBody);
    if (found == m_bodyOfRigid.end()) return;
    found->second->dirty = true;
    m_anyDirty = true;
}

// Flushes first, so that a body added or changed just before is ready. The result is nullptr for a
// body without a record. The record owns the Bullet body, which stays the same object through
// rebuilds and ends with the record.
btRigidBody* PhysicsSystem::BulletBodyOf(const RigidBody& rigidBody) {
    FlushPending();
    auto found = m_bodyOfRigid.find(&rigidBody);
    return found == m_bodyOfRigid.end() ? nullptr : found->second->body.get();
}

void PhysicsSystem::AddVehicle(WheeledVehicle& vehicle) {
    // A vehicle listed twice would be stepped twice.
    if (std::find(m_vehicles.begin(), m_vehicles.end(), &vehicle) == m_vehicles.end()) m_vehicles.push_back(&vehicle);
}

void PhysicsSystem::RemoveVehicle(WheeledVehicle& vehicle) {
    vehicle.Teardown();
    std::erase(m_vehicles, &vehicle);
}

// Rigid bodies go first, so that colliders find the record they belong to. Dirty compounds are
// rebuilt last, when all their children are known.
void PhysicsSystem::FlushPending() {
    if (!m_pendingRigid.empty()) {
        // Moved to a local, so that an end event sent while colliders are adopted can queue
        // another body without disturbing this loop.
        auto pending = std::move(m_pendingRigid);
        m_pendingRigid.clear();
        for (const Handle<RigidBody>& handle : pending) {
            RigidBody* rigid = handle.Get();
            if (rigid == nullptr || !rigid->IsActiveAndEnabled() || m_bodyOfRigid.count(rigid) != 0) continue;
            MakeRigid(*rigid);
            // The colliders this queues are placed by the collider pass below, in the same flush.
            AdoptSubtreeColliders(*rigid);
        }
    }
    if (!m_pendingColliders.empty()) {
        auto pending = std::move(m_pendingColliders);
        m_pendingColliders.clear();
        for (const Handle<Collider>& handle : pending) {
            if (Collider* collider = handle.Get()) PlaceCollider(*collider);
        }
    }
    if (!m_anyDirty) return;
    m_anyDirty = false;
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        if (m_bodies[i]->rigidBody != nullptr && m_bodies[i]->dirty) Rebuild(*m_bodies[i]);
    }
}

void PhysicsSystem::PlaceCollider(Collider& collider) {
    // These checks make a second queue entry for the same collider harmless.
    if (!collider.IsActiveAndEnabled() || m_bodyOfCollider.count(&collider) != 0) return;
    RigidBody* rigid = collider.AttachedRigidBody();
    if (IsStandalone(collider, rigid)) {
        MakeStandalone(collider);
        return;
    }
    auto found = m_bodyOfRigid.find(rigid);
    // A body without a record gets one on demand; the count check in FlushPending then keeps a
    // later queue entry from making a second.
    PhysicsBody& record = found != m_bodyOfRigid.end() ? *found->second : MakeRigid(*rigid);
    // Only the membership is noted here. The shape joins the compound in Rebuild.
    record.children.push_back(&collider);
    m_bodyOfCollider[&collider] = &record;
    record.dirty = true;
    m_anyDirty = true;
}

// Colliders below the new body may already be placed as static ones or in an ancestor's compound.
// They are removed, which ends their touches with events, and queued to be placed under this body.
void PhysicsSystem::AdoptSubtreeColliders(RigidBody& rigidBody) {
    std::vector<Collider*> subtree;
    rigidBody.Owner().GetComponentsInChildren<Collider>(subtree);
    for (Collider* collider : subtree) {
        auto placed = m_bodyOfCollider.find(collider);
        if (placed == m_bodyOfCollider.end() || collider->AttachedRigidBody() != &rigidBody) continue;
        if (placed->second->rigidBody == &rigidBody) continue;
        RemoveCollider(*collider);
        // Removal also drops the collider's queue entries, so it has to be queued afterwards.
        m_pendingColliders.emplace_back(collider);
    }
}

PhysicsBody& PhysicsSystem::MakeStandalone(Collider& collider) {
    auto record = std::make_unique<PhysicsBody>();
    record->standalone = &collider;
    record->object = &collider.Owner();
    bool moving = collider.AttachedRigidBody() != nullptr;
    record->kind = moving ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Static;
    // The scale is read once, here, and goes into both the shape and the offset: a centre of (0,
    // 1, 0) at scale 2 gives an offset of (0, 2, 0).
    glm::vec3 scale = record->object->Node().LossyScale();
    record->single = collider.MakeShape(scale);
    record->offsetLocal = collider.Center() * scale;
    btCollisionShape* shape = record->single.shape.get();
    if (shape == nullptr) {
        // The collider's own error is in the log; it stays out of the world.
        record->placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = record->placeholder.get();
    }
    // Bullet flags a body of zero mass as static, which is why the moving case below clears that
    // flag.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
    record->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record->body;
    int flags = body.getCollisionFlags();
    if (moving) {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        // Keeps Bullet from putting the body to sleep while its node stands still, so that later
        // moves still count.
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    btTransform pose = PoseOf(*record->object, record->offsetLocal);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setUserPointer(record.get());
    record->nodeVersion = record->object->Node().Version();
    record->dirty = false;
    // Refers to the record itself, not to the pointer that owns it, so it stays valid after the
    // move and when m_bodies grows.
    PhysicsBody& made = *record;
    m_bodyOfCollider[&collider] = &made;
    m_bodies.push_back(std::move(record));
    if (made.kind == PhysicsBody::Kind::Static) {
        // A static record is told of moves by its node, while the moving ones are checked by
        // version in every step.
        made.FollowMoves(m_movedStatics);
    } else {
        m_movingBodies.push_back(&made);
    }
    // Without a shape the record still exists, so the collider can be found and removed as usual.
    if (made.single.shape) AddToWorld(made);
    return made;
}

// Makes a bare record only. Shape, mass, flags and pose come with the Rebuild that dirty asks for,
// and that is also what puts the body into the world.
PhysicsBody& PhysicsSystem::MakeRigid(RigidBody& rigidBody) {
    auto record = std::make_unique<PhysicsBody>();
    record->rigidBody = &rigidBody;
    record->object = &rigidBody.Owner();
    record->kind = rigidBody.IsKinematic() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    // Gives the body a shape until the first Rebuild, and again whenever a rebuild finds no
    // children.
    record->placeholder = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record->placeholder.get());
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserPointer(record.get());
    record->dirty = true;
    m_anyDirty = true;
    PhysicsBody& made = *record;
    m_bodyOfRigid[&rigidBody] = &made;
    m_bodies.push_back(std::move(record));
    m_movingBodies.push_back(&made);
    return made;
}

void PhysicsSystem::Rebuild(PhysicsBody& record) {
    // The body is out of the world while its shape, mass and flags change; adding it again makes
    // Bullet take up the new group, mask and bounds.
    RemoveFromWorld(record);
    const SceneObject& root = *record.object;
    glm::vec3 rootPosition = root.Node().Position();
    glm::quat toRoot = glm::inverse(root.Node().Rotation());
    glm::vec3 centerOfMass = record.rigidBody->CenterOfMass();

    auto compound = std::make_unique<btCompoundShape>();
    std::vector<Collider*> children;
    std::vector<ColliderShape> shapes;
    for (Collider* collider : record.children) {
        if (collider == nullptr) continue;
        const PositionNode& node = collider->Node();
        ColliderShape shape = collider->MakeShape(node.LossyScale());
        if (!shape.shape) {
            // A collider without a shape gets no child slot and loses its entry, so nothing points
            // from it to this record any more.
            m_bodyOfCollider.erase(collider);
            continue;
        }
        glm::quat rotation = toRoot * node.Rotation();
        glm::vec3 origin = toRoot * (node.Position() - rootPosition) + rotation * (collider->Center() * node.LossyScale());
        // Bullet takes a body's origin as its centre of mass, so each child is shifted by it.
        // Without rotation, a collider 3 m along X from the root and a centre of mass 1 m along X
        // give a child at 2 m.
        compound->addChildShape(ToBullet(origin - centerOfMass, rotation), shape.shape.get());
        // Grows in step with the compound, because ColliderAt uses the compound's child index as
        // an index into this list.
        children.push_back(collider);
        shapes.push_back(std::move(shape));
    }
    // The body switches to the new shape before the assignments below free the old compound. A
    // Bullet compound does not own its child shapes, so childShapes keeps them alive.
    record.body->setCollisionShape(children.empty() ? static_cast<btCollisionShape*>(record.placeholder.get())
                                                    : compound.get());
    record.compound = std::move(compound);
    record.childShapes = std::move(shapes);
    record.children = std::move(children);
    record.offsetLocal = centerOfMass;
    // Comes after the shape and the children are in place, since the inertia and the contact flag
    // are worked out from them.
    ConfigureRigid(record);

    btTransform pose = PoseOf(root, record.offsetLocal);
    record.body->setWorldTransform(pose);
    record.body->setInterpolationWorldTransform(pose);
    record.SetPoses(pose);
    record.nodeVersion = root.Node().Version();
    record.dirty = false;
    AddToWorld(record);
}

void PhysicsSystem::ConfigureRigid(PhysicsBody& record) {
    const RigidBody& rigid = *record.rigidBody;
    btRigidBody& body = *record.body;
    bool kinematic = rigid.IsKinematic();
    // Bullet treats zero mass as immovable, so the minimum keeps a dynamic body with a mass of 0
    // from turning static.
    float mass = kinematic ? 0.0f : std::max(rigid.Mass(), kMinimumMassKg);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // Cleared first, since the body may have stopped being kinematic or gained its first collider
    // since the last rebuild.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (record.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    if (kinematic) {
        body.setActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() != DISABLE_DEACTIVATION) {
        body.activate(true);
    }
    body.setDamping(rigid.LinearDamping(), rigid.AngularDamping());
    // Both kinds are kept in m_movingBodies, so a switch between them needs no change of lists.
    record.kind = kinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
}

void PhysicsSystem::AddToWorld(PhysicsBody& record) {
    if (record.inWorld) return;
    int layer = record.object->Layer();
    if (layer < 0 || layer >= PhysicsLayers::kLayerCount) {
        Log::ErrorFormat(kBadLayerFormat, record.object->Path(), layer);
        layer = 0;
    }
    // Each layer is one bit, so layer 3 gives group 8. Bullet lets two bodies meet when the group
    // of each is in the mask of the other.
    int group = static_cast<int>(1u << layer);
    int mask = static_cast<int>(m_layers.MaskOf(layer));
    // A rigid body without colliders moves but meets nothing.
    if (record.rigidBody != nullptr && record.children.empty()) group = mask = 0;
    World().addRigidBody(record.body.get(), group, mask);
    record.inWorld = true;
}

void PhysicsSystem::RemoveFromWorld(PhysicsBody& record) {
    // A new rigid body reaches Rebuild before it was ever added, so removal has to accept that.
    if (!record.inWorld) return;
    World().removeRigidBody(record.body.get());
    record.inWorld = false;
}

// Vehicles driving this body let go before it is freed. The record then leaves the list of moved
// statics, the world, both maps and the moving list. Erasing it from m_bodies comes last, because
// that frees it and would leave pointers to it dangling anywhere else.
void PhysicsSystem::DestroyRecord(PhysicsBody* record) {
    for (WheeledVehicle* vehicle : m_vehicles) {
        if (vehicle->Chassis() == record->body.get()) vehicle->Teardown();
    }
    record->StopFollowingMoves();
    RemoveFromWorld(*record);
    if (record->rigidBody != nullptr) m_bodyOfRigid.erase(record->rigidBody);
    for (Collider* collider : record->children) {
        if (collider != nullptr) m_bodyOfCollider.erase(collider);
    }
    if (record->standalone != nullptr) m_bodyOfCollider.erase(record->standalone);
    std::erase(m_movingBodies, record);
    std::erase_if(m_bodies, [record](const std::unique_ptr<PhysicsBody>& owned) { return owned.get() == record; });
}

}  // namespace engine
