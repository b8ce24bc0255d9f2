#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PositionNode;
class SceneObject;

// Hears that a node's world placement changed: its own local values, or a parent's, were set
// to new ones. Setting a value it already has is no move.
class NodeListener {
public:
    virtual void OnNodeMoved(PositionNode& node) = 0;

protected:
    ~NodeListener() = default;
};

// Where a scene object stands: local position, rotation and scale relative to its parent,
// and the hierarchy links. World values are derived on demand and cached.
class PositionNode {
public:
    explicit PositionNode(SceneObject& owner) : m_owner(owner) {}
    PositionNode(const PositionNode&) = delete;
    PositionNode& operator=(const PositionNode&) = delete;

    SceneObject& Owner() const { return m_owner; }
    PositionNode* Parent() const { return m_parent; }
    const std::vector<PositionNode*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    PositionNode* Child(int index) const { return m_children.at(static_cast<std::size_t>(index)); }
    // The first child with this name, or nullptr.
    PositionNode* FindChild(const std::string& name) const;
    // A descendant by a path of names separated by '/', or nullptr.
    PositionNode* Find(const std::string& path) const;

    const glm::vec3& LocalPosition() const { return m_localPosition; }
    const glm::quat& LocalRotation() const { return m_localRotation; }
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    // Both in one mark of the subtree.
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // Puts back a local pose this node held: its rotation is used as it is (normalized already).
    void RestoreLocalPose(const glm::vec3& position, const glm::quat& rotation);
    // Euler angles in degrees, applied Z, then X, then Y (yaw last).
    glm::vec3 LocalEulerDegrees() const;
    void SetLocalEulerDegrees(const glm::vec3& degrees);

    glm::vec3 Position() const;  // world
    glm::quat Rotation() const;  // world
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& positionWorld);
    void SetRotation(const glm::quat& rotationWorld);
    // Sets position and rotation in one step (physics writes both each step).
    void SetPositionAndRotation(const glm::vec3& positionWorld, const glm::quat& rotationWorld);

    const glm::mat4& LocalToWorld() const;
    // Kept until the node moves again: bodies and wheels written in world space each step ask for it.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const {
        return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
    }
    // Turns the node so that its forward axis points at target (not at all when it stands there).
    void LookAt(const glm::vec3& targetWorld, const glm::vec3& up = glm::vec3(0, 1, 0));
    // The world rotation LookAt gives a node whose forward axis is to point along directionWorld;
    // none for a direction shorter than a micrometre.
    static std::optional<glm::quat> LookRotation(const glm::vec3& directionWorld, const glm::vec3& up);

    // Moves on whenever this node's world placement may have changed: its own count plus its
    // parents', so that a move marks no further down than the first node already dirty.
    std::uint64_t Version() const;

    // Listeners hear real moves of this node and of its parents, so what follows a node costs
    // nothing while it stands still. A listener removes itself before it goes.
    void AddListener(NodeListener& listener);
    void RemoveListener(NodeListener& listener);

private:
    friend class SceneObject;
    void MarkDirty(bool moved = true);
    void MarkSubtreeDirty(bool moved);
    void TellListeners();
    // Links the node under another (or none), keeping its version moving on and the
    // listener counts of both chains of parents right. The caller keeps the child lists.
    void SetParentLink(PositionNode* parent);
    void CountListenersAbove(std::int64_t change);

    SceneObject& m_owner;
    PositionNode* m_parent = nullptr;
    std::vector<PositionNode*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::mat4 m_worldToLocal{1.0f};
    mutable bool m_inverseStale = true;
    // A dirty node's children are all dirty too: a clean one was computed from clean parents.
    mutable bool m_dirty = true;
    std::uint64_t m_version = 0;  // this node's own sets; Version() adds the parents'
    std::vector<NodeListener*> m_listeners;
    std::int64_t m_listenersBelow = 0;  // this node's listeners and all its descendants'
};

}  // namespace engine
