#include "game/action/Marukage.h"

#include "game/action/BlobShadowMath.h"

#include "engine/scene/PositionNode.h"

namespace game {

namespace {

// Every node from this one up has a scale of exactly one: its world matrix is a turn and a shift.
bool IsUnscaledChain(const engine::PositionNode* node) {
    for (; node != nullptr; node = node->Parent()) {
        if (node->LocalScale() != glm::vec3(1.0f)) return false;
    }
    return true;
}

}  // namespace

void Marukage::OnLateFrame() {
    engine::PositionNode& node = Node();
    const engine::PositionNode* parent = node.Parent();
    if (parent != nullptr && IsUnscaledChain(parent)) return LieUnder(*parent);
    glm::vec3 position = node.Position();
    node.SetPositionAndRotation({position.x, m_forceHeight, position.z}, YawOnly(node.Rotation()));
}

void Marukage::LieUnder(const engine::PositionNode& parent) {
    // Below a parent that only turns and shifts, the world's up axis is a fixed direction in the
    // parent's axes: the shadow drops along it to its height, with no inverse of the parent's matrix.
    engine::PositionNode& node = Node();
    const glm::quat parentRotation = parent.Rotation();
    const glm::quat toParent = glm::inverse(parentRotation);
    const glm::vec3 local = node.LocalPosition();
    const float heightWorld = parent.TransformPoint(local).y;
    const glm::vec3 drop = toParent * glm::vec3(0.0f, m_forceHeight - heightWorld, 0.0f);
    node.SetLocalPositionAndRotation(local + drop, toParent * YawOnly(parentRotation * node.LocalRotation()));
}

}  // namespace game
