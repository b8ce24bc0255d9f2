#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/PositionNode.h"

#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;
class btSphereShape;

namespace engine {

class RigidBody;
class SceneObject;

// The physics system's record of one Bullet body: either a rigid body component with its
// solid colliders as the children of one compound shape, or a single collider on its own
// (static, or following its moving object when it is a trigger or mesh under a rigid body).
// The scene pointers stay valid because the system drops the record when they deactivate.
// A static record listens to its object's node, so only static colliders moved by code are
// looked at in a step, however many stand still.
class PhysicsBody : public NodeListener {
public:
    enum class Kind { Static, Kinematic, Dynamic };

    PhysicsBody();
    virtual ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // The collider of a contact point's part index (a compound child), or the single one.
    Collider* ColliderAt(int partIndex) const;

    // Static records: lists this record in moved (once) when its node moves.
    void FollowMoves(std::vector<PhysicsBody*>& moved);
    void StopFollowingMoves();
    void OnNodeMoved(PositionNode& node) override;
    bool queuedAsMoved = false;

    Kind kind = Kind::Static;
    SceneObject* object = nullptr;       // whose node it follows or writes
    RigidBody* rigidBody = nullptr;      // set for a rigid body record
    Collider* standalone = nullptr;      // set for a single-collider record
    std::vector<Collider*> children;     // rigid body: compound child index -> collider (null: removed)
    std::vector<ColliderShape> childShapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a rigid body without colliders
    ColliderShape single;
    std::unique_ptr<btRigidBody> body;
    glm::vec3 offsetLocal{0.0f};   // from the node's origin to the body's origin, in the node's axes (metres)
    std::uint64_t nodeVersion = 0; // the node's version when last read or written by physics
    // Both poses at once (a body placed or teleported); then one pose per step.
    void SetPoses(const btTransform& pose);
    void AdvancePose(const btTransform& pose);
    btTransform previous;          // pose before the last step, for drawing in between
    btTransform current;           // pose after the last step
    // Their rotations, taken from the matrices once per pose rather than on every read.
    btQuaternion previousRotation = btQuaternion::getIdentity();
    btQuaternion currentRotation = btQuaternion::getIdentity();
    // The node's local pose right after the stepped pose was last written, until the pose
    // changes: putting the stepped pose back after a drawn one copies it instead of deriving it.
    void KeepSteppedLocal(const PositionNode& node);
    bool steppedLocalKept = false;
    glm::vec3 steppedLocalPosition{0.0f};
    glm::quat steppedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBefore{0.0f};  // linear velocity before the last step's collisions (m/s)
    bool inWorld = false;
    bool dirty = true;             // children changed: rebuild before the next step

private:
    std::vector<PhysicsBody*>* m_moved = nullptr;  // the system's list of static records moved by code
};

}  // namespace engine
