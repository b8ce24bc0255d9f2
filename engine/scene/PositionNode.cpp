/*
 * Keeps a tree of local poses and works out world matrices from them when asked. A setter stores
 * its value and goes through MarkDirty, which raises the node's version and flags the subtree;
 * LocalToWorld later rebuilds a dirty matrix from the parent's, and WorldToLocal inverts the
 * result on demand. Listeners are called from inside the marking, once the node's new local values
 * are stored. Listener counts kept along the parent chain let the marking stop early.
 */
#include "engine/scene/PositionNode.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

namespace engine {

PositionNode* PositionNode::FindChild(const std::string& name) const {
    for (PositionNode* child : m_children) {
        if (child->Owner().Name() == name) return child;
    }
    return nullptr;
}

// Takes the first child of each name and does not go back to try a second one. "A/B" gives part
// "A" with end 1, then start 2 and part "B", where no further slash ends the loop.
PositionNode* PositionNode::Find(const std::string& path) const {
    const PositionNode* node = this;
    std::size_t start = 0;
    while (node != nullptr && start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        node = node->FindChild(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<PositionNode*>(node);
}

void PositionNode::SetLocalPosition(const glm::vec3& position) {
    bool moved = position != m_localPosition;
    m_localPosition = position;
    MarkDirty(moved);
}

void PositionNode::SetLocalRotation(const glm::quat& rotation) {
    glm::quat normalized = glm::normalize(rotation);
    bool moved = normalized != m_localRotation;
    m_localRotation = normalized;
    MarkDirty(moved);
}

void PositionNode::SetLocalScale(const glm::vec3& scale) {
    bool moved = scale != m_localScale;
    m_localScale = scale;
    MarkDirty(moved);
}

void PositionNode::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    RestoreLocalPose(position, glm::normalize(rotation));
}

// Normalizing here could change the last bits of a pose that was normalized before, and the exact
// comparison would then report a move.
void PositionNode::RestoreLocalPose(const glm::vec3& position, const glm::quat& rotation) {
    bool moved = position != m_localPosition || rotation != m_localRotation;
    m_localPosition = position;
    m_localRotation = rotation;
    MarkDirty(moved);
}

glm::vec3 PositionNode::LocalEulerDegrees() const { return glm::degrees(glm::eulerAngles(m_localRotation)); }

void PositionNode::SetLocalEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: degrees (30, 90, 0) tip forward (0, 0, 1) to (0, -0.5,
    // 0.87), and the yaw then swings it to (0.87, -0.5, 0).
    SetLocalRotation(yaw * pitch * roll);
}

const glm::mat4& PositionNode::LocalToWorld() const {
    if (m_dirty) {
        // Translation * rotation * scale written out: the same numbers as the three-matrix
        // product, without its two multiplications by matrices that are mostly identity.
        glm::mat4 local = glm::mat4_cast(m_localRotation);
        local[0] *= m_localScale.x;
        local[1] *= m_localScale.y;
        local[2] *= m_localScale.z;
        local[3] = glm::vec4(m_localPosition, 1.0f);
        // Asking the parent first cleans the chain above, so a clean node has clean parents;
        // MarkSubtreeDirty relies on this when it stops at a dirty node.
        m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
        m_dirty = false;
        m_inverseStale = true;
    }
    return m_localToWorld;
}

const glm::mat4& PositionNode::WorldToLocal() const {
    // Fetched before the flag is tested, because rebuilding the matrix is what marks the inverse
    // stale.
    const glm::mat4& localToWorld = LocalToWorld();
    if (m_inverseStale) {
        m_worldToLocal = glm::inverse(localToWorld);
        m_inverseStale = false;
    }
    return m_worldToLocal;
}

glm::vec3 PositionNode::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat PositionNode::Rotation() const {
    glm::quat rotation = m_localRotation;
    for (const PositionNode* node = m_parent; node != nullptr; node = node->m_parent) {
        rotation = node->m_localRotation * rotation;
    }
    return rotation;
}

glm::vec3 PositionNode::LossyScale() const {
    glm::vec3 scale = m_localScale;
    for (const PositionNode* node = m_parent; node != nullptr; node = node->m_parent) scale *= node->m_localScale;
    return scale;
}

void PositionNode::SetPosition(const glm::vec3& positionWorld) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(positionWorld) : positionWorld);
}

void PositionNode::SetRotation(const glm::quat& rotationWorld) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * rotationWorld : rotationWorld);
}

void PositionNode::SetPositionAndRotation(const glm::vec3& positionWorld, const glm::quat& rotationWorld) {
    glm::vec3 position = m_parent ? m_parent->InverseTransformPoint(positionWorld) : positionWorld;
    glm::quat rotation = glm::normalize(m_parent ? glm::inverse(m_parent->Rotation()) * rotationWorld : rotationWorld);
    // Both values are in place before the single mark, so a listener is called once and does not
    // see the new position with the old rotation.
    bool moved = position != m_localPosition || rotation != m_localRotation;
    m_localPosition = position;
    m_localRotation = rotation;
    MarkDirty(moved);
}

void PositionNode::LookAt(const glm::vec3& targetWorld, const glm::vec3& up) {
    if (std::optional<glm::quat> rotation = LookRotation(targetWorld - Position(), up)) SetRotation(*rotation);
}

std::optional<glm::quat> PositionNode::LookRotation(const glm::vec3& directionWorld, const glm::vec3& up) {
    if (glm::length(directionWorld) < 1e-6f) return std::nullopt;
    glm::vec3 direction = glm::normalize(directionWorld);
    // An up within about 0.8 degrees of the direction or its opposite cannot fix the roll. Looking
    // straight down with up (0, 1, 0) gives a dot product of -1, so +Z is used instead.
    glm::vec3 upAxis = std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    // quatLookAtLH points +Z at the direction, which is this engine's forward.
    return glm::quatLookAtLH(direction, upAxis);
}

std::uint64_t PositionNode::Version() const {
    std::uint64_t version = m_version;
    for (const PositionNode* node = m_parent; node != nullptr; node = node->m_parent) version += node->m_version;
    return version;
}

void PositionNode::AddListener(NodeListener& listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) != m_listeners.end()) return;
    m_listeners.push_back(&listener);
    CountListenersAbove(1);
}

void PositionNode::RemoveListener(NodeListener& listener) {
    if (std::erase(m_listeners, &listener) > 0) CountListenersAbove(-1);
}

void PositionNode::CountListenersAbove(std::int64_t change) {
    for (PositionNode* node = this; node != nullptr; node = node->m_parent) node->m_listenersBelow += change;
}

void PositionNode::SetParentLink(PositionNode* parent) {
    if (parent == m_parent) return;
    // Unsigned arithmetic wraps: the sum over the new parents comes out one above the old one.
    std::uint64_t before = Version();
    // The whole subtree's listeners leave the old chain while m_parent still leads to it, then
    // join the new one.
    if (m_parent != nullptr) m_parent->CountListenersAbove(-m_listenersBelow);
    m_parent = parent;
    if (m_parent != nullptr) m_parent->CountListenersAbove(m_listenersBelow);
    std::uint64_t parents = Version() - m_version;
    // With an own count of 5 under parents summing to 10, before is 15. Under new parents summing
    // to 20 the own count becomes 16 - 20, which wraps, and Version() gives 16.
    m_version = before + 1 - parents;
    // Passing false dirties the subtree without calling listeners; the version was already moved
    // on above.
    MarkSubtreeDirty(false);
}

void PositionNode::MarkDirty(bool moved) {
    // Raised even when the value set is the same, unlike the listener calls, which need a real
    // change.
    ++m_version;
    MarkSubtreeDirty(moved);
}

void PositionNode::MarkSubtreeDirty(bool moved) {
    // Copied first, since a listener that reads this node's world matrix clears m_dirty before the
    // children are looked at.
    const bool wasDirty = m_dirty;
    m_dirty = true;
    if (moved && !m_listeners.empty()) TellListeners();
    // Below a node that was dirty everything is dirty already; only listeners there still need
    // telling (a car moved several times a frame has many children and rarely any).
    const bool listenersBelow = m_listenersBelow > static_cast<std::int64_t>(m_listeners.size());
    if (wasDirty && (!moved || !listenersBelow)) return;
    for (PositionNode* child : m_children) {
        // Below a dirty child everything is dirty already; only listeners there still need telling.
        if (child->m_dirty && (!moved || child->m_listenersBelow == 0)) continue;
        child->MarkSubtreeDirty(moved);
    }
}

void PositionNode::TellListeners() {
    // Index loop: a listener may add or remove listeners of other nodes, never of this one.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->OnNodeMoved(*this);
}

}  // namespace engine
