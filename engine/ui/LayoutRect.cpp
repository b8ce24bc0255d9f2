#include "engine/ui/LayoutRect.h"

#include "engine/scene/PositionNode.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void LayoutRect::LayOut(const UiRect& parentRect) {
    glm::vec2 parentSize = parentRect.Size();
    glm::vec2 anchorMinPoint = parentRect.min + parentSize * m_anchorMin;
    glm::vec2 anchorMaxPoint = parentRect.min + parentSize * m_anchorMax;
    glm::vec2 size = anchorMaxPoint - anchorMinPoint + m_sizeDelta;
    glm::vec2 reference = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * m_pivot;
    glm::vec2 local = reference + m_anchoredPosition;
    m_reference = reference;

    m_rect = UiRect{-size * m_pivot, size * (glm::vec2(1.0f) - m_pivot)};
    PositionNode& node = Node();
    const glm::vec3& current = node.LocalPosition();
    // Only a real change touches the node, so its version stays still for a still layout.
    if (current.x != local.x || current.y != local.y) node.SetLocalPosition(glm::vec3(local, current.z));
}

LayoutRect::~LayoutRect() {
    if (!m_stale) return;
    if (UiSystem* system = UiSystem::Find()) system->ForgetRect(*this);
}

void LayoutRect::Change(glm::vec2& field, glm::vec2 value) {
    if (field == value) return;
    field = value;
    if (UiSystem* system = UiSystem::Find()) system->NoteRectChange(*this);
}

void LayoutRect::SetScreenPosition(glm::vec2 pointPixels) {
    PositionNode& node = Node();
    const PositionNode* parent = node.Parent();
    glm::vec3 point(pointPixels, node.Position().z);
    glm::vec3 local = parent ? parent->InverseTransformPoint(point) : point;
    glm::vec2 anchored = glm::vec2(local) - m_reference;
    // A layout from the last placement would only put the pivot where it is put here (the
    // size stays), so a rectangle laid out before and placed by no layout group needs none:
    // its node's move remakes what it draws. The pivot goes where that layout would put it.
    if (m_placement.valid && !PlacedByLayoutGroup()) {
        m_anchoredPosition = anchored;
    } else {
        Change(m_anchoredPosition, anchored);
    }
    glm::vec2 placed = m_reference + m_anchoredPosition;
    node.SetLocalPosition(glm::vec3(placed, node.LocalPosition().z));
}

void LayoutRect::SetSizeWithCurrentAnchors(int axis, float size) {
    glm::vec2 parentSize(0.0f);
    glm::vec2 anchorSpan = m_anchorMax - m_anchorMin;
    if (const SceneObject* parent = Owner().Parent()) {
        if (const LayoutRect* parentRect = parent->GetComponent<LayoutRect>()) parentSize = parentRect->Size();
    }
    glm::vec2 sizeDelta = m_sizeDelta;
    sizeDelta[axis] = size - parentSize[axis] * anchorSpan[axis];
    Change(m_sizeDelta, sizeDelta);
    m_rect.min[axis] = -size * m_pivot[axis];
    m_rect.max[axis] = size * (1.0f - m_pivot[axis]);
}

std::array<glm::vec2, 4> LayoutRect::WorldCorners() const {
    const PositionNode& node = Node();
    auto toScreen = [&](glm::vec2 local) { return glm::vec2(node.TransformPoint(glm::vec3(local, 0.0f))); };
    return {toScreen(m_rect.min), toScreen({m_rect.max.x, m_rect.min.y}), toScreen(m_rect.max),
            toScreen({m_rect.min.x, m_rect.max.y})};
}

bool LayoutRect::ContainsScreenPoint(glm::vec2 pointPixels) const {
    glm::vec3 local = Node().InverseTransformPoint(glm::vec3(pointPixels, Node().Position().z));
    return m_rect.Contains(glm::vec2(local));
}

}  // namespace engine
