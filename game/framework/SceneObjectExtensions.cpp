/*
 * Reaches through a component to its owner or its position node, so callers need not fetch either.
 * The six coordinate setters share two helpers, one for world and one for local space, which read
 * the whole position, replace one axis and write it back. No state is kept here between calls.
 */
#include "game/framework/SceneObjectExtensions.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace game {

namespace {

// axis indexes the glm vector, 0 for x, 1 for y and 2 for z, and must stay in that range. The full
// position is read first so that the other two coordinates are written back as they were.
void SetWorldAxis(engine::Component& component, int axis, float value) {
    glm::vec3 position = component.Node().Position();
    position[axis] = value;
    component.Node().SetPosition(position);
}

void SetLocalAxis(engine::Component& component, int axis, float value) {
    glm::vec3 position = component.Node().LocalPosition();
    position[axis] = value;
    component.Node().SetLocalPosition(position);
}

}  // namespace

void SceneObjectExtensions::SetActive(engine::Component& component, bool isActive) { component.Owner().SetActive(isActive); }

bool SceneObjectExtensions::GetActiveSelf(const engine::Component& component) { return component.Owner().ActiveSelf(); }

void SceneObjectExtensions::SetPositionX(engine::Component& component, float x) { SetWorldAxis(component, 0, x); }
void SceneObjectExtensions::SetPositionY(engine::Component& component, float y) { SetWorldAxis(component, 1, y); }
void SceneObjectExtensions::SetPositionZ(engine::Component& component, float z) { SetWorldAxis(component, 2, z); }
void SceneObjectExtensions::SetLocalPositionX(engine::Component& component, float x) { SetLocalAxis(component, 0, x); }
void SceneObjectExtensions::SetLocalPositionY(engine::Component& component, float y) { SetLocalAxis(component, 1, y); }
void SceneObjectExtensions::SetLocalPositionZ(engine::Component& component, float z) { SetLocalAxis(component, 2, z); }

// The component is const but the returned node is not, so a caller can change the parent through
// it.
engine::PositionNode* SceneObjectExtensions::GetParent(const engine::Component& component) {
    return component.Node().Parent();
}

engine::LayoutRect* SceneObjectExtensions::GetLayoutRect(const engine::Component& component) {
    return component.Owner().GetComponent<engine::LayoutRect>();
}

}  // namespace game
