/*
 * Keeps the pose history and the collider lookup of one Bullet body. Placing the body sets both
 * poses alike, while a step shifts the current pose into the previous one; either change drops the
 * kept local pose. As a node listener the record enters the caller's list at most once until
 * queuedAsMoved is cleared.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

PhysicsBody::PhysicsBody() {
    previous.setIdentity();
    current.setIdentity();
}

void PhysicsBody::SetPoses(const btTransform& pose) {
    previous = current = pose;
    previousRotation = currentRotation = pose.getRotation();
    steppedLocalKept = false;
}

void PhysicsBody::AdvancePose(const btTransform& pose) {
    previous = current;
    previousRotation = currentRotation;
    current = pose;
    currentRotation = pose.getRotation();
    steppedLocalKept = false;
}

void PhysicsBody::KeepSteppedLocal(const PositionNode& node) {
    steppedLocalPosition = node.LocalPosition();
    steppedLocalRotation = node.LocalRotation();
    steppedLocalKept = true;
}

PhysicsBody::~PhysicsBody() {
    body.reset();  // the body goes before the shapes it uses
    compound.reset();
    childShapes.clear();
}

// An index outside the children, such as -1, falls back to the sole collider if there is exactly
// one and gives nullptr otherwise. A slot whose collider was removed also gives nullptr.
Collider* PhysicsBody::ColliderAt(int partIndex) const {
    if (standalone != nullptr) return standalone;
    if (partIndex < 0 || partIndex >= static_cast<int>(children.size())) {
        return children.size() == 1 ? children.front() : nullptr;
    }
    return children[static_cast<std::size_t>(partIndex)];
}

void PhysicsBody::FollowMoves(std::vector<PhysicsBody*>& moved) {
    m_moved = &moved;
    object->Node().AddListener(*this);
}

void PhysicsBody::StopFollowingMoves() {
    if (m_moved == nullptr) return;
    object->Node().RemoveListener(*this);
    // The list holds raw pointers, so a queued record has to leave it before it is destroyed.
    if (queuedAsMoved) std::erase(*m_moved, this);
    queuedAsMoved = false;
    m_moved = nullptr;
}

void PhysicsBody::OnNodeMoved(PositionNode&) {
    if (queuedAsMoved || m_moved == nullptr) return;
    queuedAsMoved = true;
    m_moved->push_back(this);
}

}  // namespace engine
