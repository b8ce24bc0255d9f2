#pragma once

namespace engine {
class Component;
class LayoutRect;
class PositionNode;
}  // namespace engine

namespace game {

// Shortcuts on any component for its scene object's active flag, one coordinate of its
// position, and its parent and layout rectangle.
struct SceneObjectExtensions {
    static void SetActive(engine::Component& component, bool isActive);
    // The object's own flag, not whether its parents are active.
    static bool GetActiveSelf(const engine::Component& component);
    // One world coordinate; the other two are kept.
    static void SetPositionX(engine::Component& component, float x);
    static void SetPositionY(engine::Component& component, float y);
    static void SetPositionZ(engine::Component& component, float z);
    // One coordinate relative to the parent; the other two are kept.
    static void SetLocalPositionX(engine::Component& component, float x);
    static void SetLocalPositionY(engine::Component& component, float y);
    static void SetLocalPositionZ(engine::Component& component, float z);
    // The parent's position node, or nullptr at the top of the hierarchy.
    static engine::PositionNode* GetParent(const engine::Component& component);
    // The object's layout rectangle when it is a UI object, else nullptr.
    static engine::LayoutRect* GetLayoutRect(const engine::Component& component);
};

}  // namespace game
