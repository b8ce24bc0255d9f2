#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/PositionNode.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// A named thing in a scene: tag, layer, own active flag, a position node, its components
// and its child objects, all of which it owns.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    // A new name changes what paths of names find, so it counts as a change of the hierarchy.
    void SetName(std::string name);
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // The object's own flag, regardless of its parents.
    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and every parent active; only such objects' components are called.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    PositionNode& Node() { return m_node; }
    const PositionNode& Node() const { return m_node; }
    SceneObject* Parent() const;
    // Moves this object under parent (nullptr: to the top of its scene). With keepWorld the
    // world position, rotation and size are kept, otherwise the local ones.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_children; }
    // Moves this object to the front (drawn first) or the end (drawn last) of its parent's
    // children; the others keep their order. Nothing happens at the top of a scene.
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Takes ownership of a detached object as the last child, keeping its local placement.
    SceneObject* AdoptChild(std::unique_ptr<SceneObject> child);
    // A descendant by a path of names separated by '/', or nullptr.
    SceneObject* Find(const std::string& path) const;
    // Names from the top of the hierarchy, separated by '/'.
    std::string Path() const;

    Scene* OwnerScene() const { return m_scene; }

    // Adds a component of type T; its OnCreate and OnActivate run at once when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = Component::Make<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), "");
        return raw;
    }
    // Engine side: adds a component made by a factory, under its registered name.
    Component* AttachComponent(std::unique_ptr<Component> component, const std::string& typeName);
    // Room for this many more components and children, for a builder that knows how many come.
    void Reserve(std::size_t components, std::size_t children);

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (component->IsDestroyPending()) continue;
            if (auto* typed = ComponentCast<T>(component.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (component->IsDestroyPending()) continue;
            if (auto* typed = ComponentCast<T>(component.get())) found.push_back(typed);
        }
        return found;
    }
    // This object's or a descendant's, depth first; inactive descendants only with includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : m_children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (T* own : GetComponents<T>()) found.push_back(own);
        for (const auto& child : m_children) child->GetComponentsInChildren<T>(found, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    // Whether one of its components hears camera draws (Component::HearsCameraDraws).
    bool HasCameraDrawListeners() const { return m_cameraDrawListeners > 0; }

    // Requests destruction of this object, its components and children at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return m_destroyPending; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    void SetScene(Scene* scene);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void MoveToSiblingEnd(bool last);
    std::unique_ptr<Component> DetachComponent(Component* component);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // false until placed in a live scene
    bool m_destroyPending = false;
    PositionNode m_node;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    int m_cameraDrawListeners = 0;
    std::vector<std::unique_ptr<SceneObject>> m_children;
};

}  // namespace engine
