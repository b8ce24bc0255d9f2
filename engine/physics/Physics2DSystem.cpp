/*
 * Keeps a Box2D world in step with scene objects and passes its contacts to listeners. Components
 * queue themselves, and FlushPending turns the queues into Body records and fixtures, bodies
 * before colliders. OnStepWorld moves poses in, steps, moves poses out and fills the tracker;
 * OnPhysicsEvents then delivers what the tracker found. m_bodies owns the records, while the two
 * maps hold plain pointers to them, so a record's map entries must go when it does.
 */
#include "engine/physics/Physics2DSystem.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Finds where the rotation sends the X axis and measures that direction in the XY plane. A quarter
// turn about Z gives (0, 1, 0), and atan2(1, 0) is pi/2; a pure tilt about X gives 0.
float TurnAboutZ(const glm::quat& rotation) {
    glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    return std::atan2(right.y, right.x);
}

glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace

// Ties one Box2D body to the object whose pose it shares. A null rigid marks a static body made
// for a single collider, which Unplace destroys with its last fixture; a body with a rigid stays
// even when it has no fixtures.
struct Physics2DSystem::Body {
    b2Body* body = nullptr;
    SceneObject* object = nullptr;
    RigidBody2D* rigid = nullptr;
    std::vector<std::pair<Collider2D*, b2Fixture*>> fixtures;
    // The node version last read or written here; a different one means the object was moved
    // elsewhere.
    std::uint64_t nodeVersion = 0;
    glm::vec2 velocityBefore{0.0f};
};

Physics2DSystem::Physics2DSystem() : m_world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {}

Physics2DSystem::~Physics2DSystem() {
    // The records hold plain Box2D pointers and free nothing in the world themselves.
    m_bodies.clear();
    m_world.reset();  // destroys every body and fixture
}

Physics2DSystem* Physics2DSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->System<Physics2DSystem>() : nullptr;
}

// The order matters: queued colliders join first so that they take part in this step, and poses
// are read before the step and written after it. Touches are only collected here, and no events
// are sent for them until OnPhysicsEvents.
void Physics2DSystem::OnStepWorld(Engine&, float stepSeconds) {
    FlushPending();
    SyncFromNodes();
    // Saved now because the solver changes velocities on impact, and listeners are told the speed
    // at which the bodies met.
    for (auto& body : m_bodies) body->velocityBefore = ToGlm(body->body->GetLinearVelocity());
    // A world without bodies has nothing to move or touch (a 3D game's usual case); stepping it
    // would still time its phases. New contacts and joints start from no impulse either way.
    if (m_world->GetBodyCount() > 0) m_world->Step(stepSeconds, kVelocityIterations, kPositionIterations);
    WriteSteppedPoses();
    CollectTouches();
}

// Handlers run after the step has returned, when Box2D is no longer locked, so they may add or
// remove bodies and fixtures.
void Physics2DSystem::OnPhysicsEvents(Engine&) {
    m_tracker.EndStep([this](Tracker::Phase phase, const Tracker::Touch& touch) { DeliverOne(phase, touch); });
}

void Physics2DSystem::SyncFromNodes() {
    for (auto& body : m_bodies) {
        const PositionNode& node = body->object->Node();
        if (node.Version() == body->nodeVersion) continue;
        body->nodeVersion = node.Version();
        glm::vec3 position = node.Position();
        body->body->SetTransform(b2Vec2(position.x, position.y), TurnAboutZ(node.Rotation()));
        // SetTransform does not wake a sleeping body, which would otherwise hang at its new place
        // without falling.
        body->body->SetAwake(true);
    }
}

void Physics2DSystem::WriteSteppedPoses() {
    for (auto& body : m_bodies) {
        if (body->body->GetType() != b2_dynamicBody) continue;
        PositionNode& node = body->object->Node();
        b2Vec2 p = body->body->GetPosition();
        // Z is kept from the node, but the rotation is replaced by a pure turn about Z, so any
        // tilt about X or Y is lost.
        node.SetPositionAndRotation(glm::vec3(p.x, p.y, node.Position().z),
                                    glm::angleAxis(body->body->GetAngle(), glm::vec3(0, 0, 1)));
        // Read after the write, so that the next SyncFromNodes does not take this change for an
        // outside move and teleport the body.
        body->nodeVersion = node.Version();
    }
}

void Physics2DSystem::CollectTouches() {
    m_tracker.BeginStep();
    for (b2Contact* contact = m_world->GetContactList(); contact != nullptr; contact = contact->GetNext()) {
        // Box2D lists a contact as soon as the bounding boxes overlap, so listed pairs need not be
        // touching.
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        auto* a = reinterpret_cast<Collider2D*>(fixtureA->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(fixtureB->GetUserData().pointer);
        if (a == nullptr || b == nullptr) continue;
        bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
        if (trigger) {
            // Sensors have no manifold points; one default point is enough to enter the pair in
            // the tracker.
            m_tracker.AddPoint(*a, *b, true, ContactPoint2D{});
            continue;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Box2D's normal points from A to B; ours points towards A.
        glm::vec2 normal = -ToGlm(manifold.normal);
        // Only the first pointCount entries of the world manifold are filled in.
        int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i) m_tracker.AddPoint(*a, *b, false, {ToGlm(manifold.points[i]), normal});
    }
}

// Each touch is told twice, once from each side. Stored normals point towards a, so b's view has
// them flipped.
void Physics2DSystem::DeliverOne(Tracker::Phase phase, const Tracker::Touch& touch) {
    DeliverTo(*touch.a, *touch.b, phase, touch.trigger, touch.points, false);
    DeliverTo(*touch.b, *touch.a, phase, touch.trigger, touch.points, true);
}

void Physics2DSystem::DeliverTo(Collider2D& self, Collider2D& other, Tracker::Phase phase, bool trigger,
                                const std::vector<ContactPoint2D>& points, bool flip) {
    // A collider being disabled or destroyed produces no events; only the other side hears the pair end.
    if (!self.IsActiveAndEnabled()) return;
    // The targets are copied as handles before any handler runs, since a handler may add or
    // destroy components while the list is being walked.
    std::vector<Handle<Component>> targets;
    auto collect = [&targets](const SceneObject& object) {
        for (const auto& component : object.Components()) targets.emplace_back(component.get());
    };
    collect(self.Owner());
    RigidBody2D* rigid = self.AttachedRigidBody();
    // A body on another object, such as a parent, hears the event too; the comparison keeps a
    // shared owner from being told twice.
    if (rigid != nullptr && &rigid->Owner() != &self.Owner()) collect(rigid->Owner());
    // Velocity is other minus self: other at (-3, 0) and self at (2, 0) give (-5, 0).
    Contact2D contact{&self, &other, points, {}, VelocityOf(other) - VelocityOf(self)};
    for (ContactPoint2D& point : contact.points) {
        if (flip) point.normalWorld = -point.normalWorld;
        // The last point's normal stands for the contact. At Exit there are no points, so the
        // initial value stays.
        contact.normalWorld = point.normalWorld;
    }
    for (const Handle<Component>& target : targets) {
        Component* component = target.Get();
        auto* listener = ComponentCast<ContactListener2D>(component);
        // Checked right before each call, so a listener disabled by an earlier handler is skipped.
        if (listener == nullptr || !component->IsActiveAndEnabled()) continue;
        if (trigger) {
            if (phase == Tracker::Phase::Enter) listener->OnTriggerEnter2D(other);
            if (phase == Tracker::Phase::Stay) listener->OnTriggerStay2D(other);
            if (phase == Tracker::Phase::Exit) listener->OnTriggerExit2D(other);
        } else {
            if (phase == Tracker::Phase::Enter) listener->OnContactBegin2D(contact);
            if (phase == Tracker::Phase::Stay) listener->OnContactStay2D(contact);
            if (phase == Tracker::Phase::Exit) listener->OnContactEnd2D(contact);
        }
    }
}

// A collider that has no body counts as standing still.
glm::vec2 Physics2DSystem::VelocityOf(const Collider2D& collider) const {
    auto found = m_bodyOfCollider.find(&collider);
    return found == m_bodyOfCollider.end() ? glm::vec2(0.0f) : found->second->velocityBefore;
}

// ---- bookkeeping ----------------------------------------------------------------------------

void Physics2DSystem::AddCollider(Collider2D& collider) { m_pendingColliders.emplace_back(&collider); }

// Exits are delivered at once, without waiting for the next OnPhysicsEvents.
void Physics2DSystem::RemoveCollider(Collider2D& collider) { Unplace(collider, true); }

void Physics2DSystem::AddRigidBody(RigidBody2D& rigidBody) { m_pendingRigid.emplace_back(&rigidBody); }

// Drops the body from the queue and, if it was already built, detaches its colliders, queues the
// active ones again and destroys the record.
void Physics2DSystem::RemoveRigidBody(RigidBody2D& rigidBody) {
    std::erase_if(m_pendingRigid, [&rigidBody](const auto& h) { return h.Get() == &rigidBody; });
    auto found = m_bodyOfRigid.find(&rigidBody);
    if (found == m_bodyOfRigid.end()) return;
    Body* body = found->second;
    // Its colliders join again: static, or under an ancestor's body.
    std::vector<Collider2D*> colliders;
    // Copied first because Unplace erases from body->fixtures.
    for (auto& [collider, fixture] : body->fixtures) colliders.push_back(collider);
    for (Collider2D* collider : colliders) {
        Unplace(*collider, true);
        if (collider->IsActiveAndEnabled()) m_pendingColliders.emplace_back(collider);
    }
    // Exit handlers run inside Unplace and may already have removed this body, so the map is asked
    // again before the pointer is used.
    if (m_bodyOfRigid.count(&rigidBody) != 0) DestroyBody(body);
}

// Flushes first, so a rigid body added just before the call already has its Box2D body. Returns
// null if none was made, for example because the component is inactive.
b2Body* Physics2DSystem::BodyOf(const RigidBody2D& rigidBody) {
    FlushPending();
    auto found = m_bodyOfRigid.find(&rigidBody);
    return found == m_bodyOfRigid.end() ? nullptr : found->second->body;
}

void Physics2DSystem::FlushPending() {
    // The queue is moved to a local list because Unplace below can run handlers that queue more
    // components.
    auto rigid = std::move(m_pendingRigid);
    m_pendingRigid.clear();
    for (const auto& handle : rigid) {
        RigidBody2D* body = handle.Get();
        if (body == nullptr || !body->IsActiveAndEnabled() || m_bodyOfRigid.count(body) != 0) continue;
        MakeBody(body->Owner(), body);
        // Colliders below it that were static join it.
        std::vector<Collider2D*> subtree;
        body->Owner().GetComponentsInChildren<Collider2D>(subtree);
        for (Collider2D* collider : subtree) {
            // Moves only colliders that are already placed and whose attached body is this one;
            // those under a nested rigid body stay with it.
            if (m_bodyOfCollider.count(collider) == 0 || collider->AttachedRigidBody() != body) continue;
            Unplace(*collider, true);
            m_pendingColliders.emplace_back(collider);
        }
    }
    // Taken after the loop above so that the colliders it queued again are placed in this same
    // flush.
    auto colliders = std::move(m_pendingColliders);
    m_pendingColliders.clear();
    for (const auto& handle : colliders) {
        if (Collider2D* collider = handle.Get()) Place(*collider);
    }
}

// Creates the Box2D body at the object's present pose: static without a rigid, otherwise kinematic
// or dynamic. Storing the node version now keeps the next sync from teleporting it needlessly.
// Records are held by unique_ptr, so the returned reference stays valid when m_bodies grows.
Physics2DSystem::Body& Physics2DSystem::MakeBody(SceneObject& object, RigidBody2D* rigid) {
    auto record = std::make_unique<Body>();
    record->object = &object;
    record->rigid = rigid;
    b2BodyDef definition;
    definition.type = rigid == nullptr ? b2_staticBody : (rigid->IsKinematic() ? b2_kinematicBody : b2_dynamicBody);
    glm::vec3 position = object.Node().Position();
    definition.position.Set(position.x, position.y);
    definition.angle = TurnAboutZ(object.Node().Rotation());
    definition.gravityScale = rigid ? rigid->GravityScale() : 1.0f;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(record.get());
    record->body = m_world->CreateBody(&definition);
    record->nodeVersion = object.Node().Version();
    Body& made = *record;
    if (rigid != nullptr) m_bodyOfRigid[rigid] = &made;
    m_bodies.push_back(std::move(record));
    return made;
}

// Gives an active collider its fixture and does nothing if it already has one. A collider with a
// rigid body joins that body, which is made here if needed; any other gets a static body of its
// own.
void Physics2DSystem::Place(Collider2D& collider) {
    if (!collider.IsActiveAndEnabled() || m_bodyOfCollider.count(&collider) != 0) return;
    RigidBody2D* rigid = collider.AttachedRigidBody();
    Body* body = nullptr;
    if (rigid != nullptr) {
        auto found = m_bodyOfRigid.find(rigid);
        body = found != m_bodyOfRigid.end() ? found->second : &MakeBody(rigid->Owner(), rigid);
    } else {
        body = &MakeBody(collider.Owner(), nullptr);
    }
    // The collider's place in the body's frame, from the two objects' world poses.
    const PositionNode& node = collider.Node();
    const PositionNode& root = body->object->Node();
    glm::vec3 scale = node.LossyScale();
    glm::vec2 offset = collider.Offset() * glm::vec2(scale);
    float turn = TurnAboutZ(node.Rotation()) - TurnAboutZ(root.Rotation());
    // The world difference is turned back into the body's frame. Root scale needs no undoing,
    // since Box2D bodies have none.
    glm::vec3 local = glm::inverse(root.Rotation()) * (node.Position() - root.Position());
    // The scaled offset is rotated by the turn between the two objects: offset (1, 0) at scale 2
    // and a quarter turn is (0, 2), and with local (3, 0) the center is (3, 2).
    glm::vec2 center = glm::vec2(local) + glm::vec2(std::cos(turn) * offset.x - std::sin(turn) * offset.y,
                                                    std::sin(turn) * offset.x + std::cos(turn) * offset.y);
    std::unique_ptr<b2Shape> shape = collider.MakeShape(glm::vec2(scale), center, turn);
    b2FixtureDef definition;
    definition.shape = shape.get();
    definition.isSensor = collider.IsTrigger();
    // A nonzero density gives the body a mass and inertia from its shapes, which ApplyMass then
    // rescales.
    definition.density = 1.0f;
    definition.friction = 0.4f;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    // Box2D clones the shape, so the local one may be freed on return.
    b2Fixture* fixture = body->body->CreateFixture(&definition);
    body->fixtures.emplace_back(&collider, fixture);
    m_bodyOfCollider[&collider] = body;
    ApplyMass(*body);
}

// Replaces the mass computed from the shapes with the component's, at least 0.001. Box2D
// recomputes it when fixtures come or go, so this must run after each such change.
void Physics2DSystem::ApplyMass(Body& body) {
    if (body.rigid == nullptr || body.body->GetType() != b2_dynamicBody) return;
    b2MassData mass;
    body.body->GetMassData(&mass);
    float wanted = std::max(body.rigid->Mass(), 0.001f);
    // Inertia scales with mass: going from 4 to 2 halves it. The test avoids dividing by zero.
    if (mass.mass > 0.0f) mass.I *= wanted / mass.mass;
    mass.mass = wanted;
    body.body->SetMassData(&mass);
}

// Takes a collider out of the queue, the tracker and its body, in that order. Exits go out while
// it is still mapped to its body, so VelocityOf can still answer for it.
void Physics2DSystem::Unplace(Collider2D& collider, bool deliverExits) {
    std::erase_if(m_pendingColliders, [&collider](const auto& h) { return h.Get() == &collider; });
    if (deliverExits) {
        m_tracker.Forget(collider, [this](Tracker::Phase phase, const Tracker::Touch& touch) { DeliverOne(phase, touch); });
    } else {
        m_tracker.Forget(collider, nullptr);
    }
    // Looked up only after the exit handlers have run, since they may have changed the map.
    auto found = m_bodyOfCollider.find(&collider);
    if (found == m_bodyOfCollider.end()) return;
    Body* body = found->second;
    m_bodyOfCollider.erase(found);
    auto fixture = std::find_if(body->fixtures.begin(), body->fixtures.end(),
                                [&collider](const auto& entry) { return entry.first == &collider; });
    if (fixture != body->fixtures.end()) {
        body->body->DestroyFixture(fixture->second);
        body->fixtures.erase(fixture);
    }
    if (body->rigid == nullptr && body->fixtures.empty()) {
        DestroyBody(body);
        return;
    }
    // Losing a fixture made Box2D recompute the mass, so the wanted one is set again.
    ApplyMass(*body);
}

// Clears the map entries while the record can still be read; Box2D destroys the remaining fixtures
// with the body. The pointer is dangling once the record is erased, so callers must not use it
// afterwards.
void Physics2DSystem::DestroyBody(Body* body) {
    for (auto& [collider, fixture] : body->fixtures) m_bodyOfCollider.erase(collider);
    if (body->rigid != nullptr) m_bodyOfRigid.erase(body->rigid);
    m_world->DestroyBody(body->body);
    std::erase_if(m_bodies, [body](const std::unique_ptr<Body>& owned) { return owned.get() == body; });
}

}  // namespace engine
