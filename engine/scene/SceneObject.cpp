/*
 * Keeps the tree of scene objects consistent while it is built, rearranged, switched on or off and
 * torn down. A parent-child link is held twice, as the owning pointer in m_children and as a plain
 * pointer in the position node's own m_children, so code that changes one list changes the other
 * in the same order. Moves to a new parent and changes of the own flag end in
 * UpdateActiveInHierarchy, which carries the effective state down the tree and calls the component
 * hooks. Changes of shape or name also advance the scene manager's hierarchy revision.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace engine {

namespace {

// The local scale that gives worldSize under parent (an axis the parent squashes to 0 takes worldSize as it is).
glm::vec3 LocalScaleFor(const glm::vec3& worldSize, const SceneObject* parent) {
    if (parent == nullptr) return worldSize;
    glm::vec3 parentSize = parent->Node().LossyScale();
    glm::vec3 local = worldSize;
    // Under a parent of size (2, 4, 0) a wanted (6, 6, 6) becomes (3, 1.5, 6).
    for (int axis = 0; axis < 3; ++axis) {
        if (parentSize[axis] != 0.0f) local[axis] = worldSize[axis] / parentSize[axis];
    }
    return local;
}

}  // namespace

SceneObject::SceneObject(std::string name) : m_name(std::move(name)), m_node(*this) {}

// The children die before this object's components are freed, so a child's destroyed hook can
// still reach components of its parent.
SceneObject::~SceneObject() {
    // Components are still whole here: their destroyed hooks may run.
    for (auto& component : m_components) {
        // A component whose object was never active had no OnCreate, so it gets no OnDestroyed
        // either.
        if (component->m_created) component->OnDestroyed();
    }
    while (!m_children.empty()) {
        m_children.pop_back();
    }
    m_components.clear();
    if (PositionNode* parent = m_node.m_parent) {
        // Children go last first, so the node is found at once from the back.
        auto& siblings = parent->m_children;
        auto self = std::find(siblings.rbegin(), siblings.rend(), &m_node);
        // A reverse iterator's base lies one place behind its element, so the step forward is what
        // makes base() point at the node itself.
        if (self != siblings.rend()) siblings.erase(std::next(self).base());
        m_node.SetParentLink(nullptr);
    }
    SceneManager::NoteHierarchyChangeIfRunning();
}

void SceneObject::SetName(std::string name) {
    if (name == m_name) return;
    m_name = std::move(name);
    SceneManager::NoteHierarchyChangeIfRunning();
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    SceneObject* parent = Parent();
    // An object without a parent takes the state of its scene instead; with no scene at all it
    // stays inactive.
    bool parentActive = parent ? parent->m_activeInHierarchy : (m_scene != nullptr && m_scene->IsLive());
    UpdateActiveInHierarchy(parentActive);
}

SceneObject* SceneObject::Parent() const { return m_node.m_parent ? &m_node.m_parent->Owner() : nullptr; }

// Ownership passes through self: out of the old owner, into the new one, and only then are scene,
// placement and active state brought up to date. Moving an active object under another active
// parent calls no activation hooks, because its effective state doesn't change.
void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == Parent()) return;
    // Read before detaching, since the world values depend on the old parent link.
    glm::vec3 position = m_node.Position();
    glm::quat rotation = m_node.Rotation();
    glm::vec3 size = m_node.LossyScale();

    std::unique_ptr<SceneObject> self;
    if (SceneObject* oldParent = Parent()) {
        self = oldParent->DetachChild(this);
    } else if (m_scene) {
        self = m_scene->DetachRoot(this);
    }
    Log::Assert(self != nullptr, "SetParent: object is not owned by a scene or parent");
    if (!self) return;

    if (parent) {
        m_node.SetParentLink(&parent->m_node);
        parent->m_node.m_children.push_back(&m_node);
        parent->m_children.push_back(std::move(self));
        // The whole subtree learns its scene before the hooks below can run.
        SetScene(parent->m_scene);
    } else {
        m_node.SetParentLink(nullptr);
        Scene* scene = m_scene ? m_scene : &Engine::Current().Scenes().ActiveScene();
        scene->AddRoot(std::move(self));
    }
    if (keepWorld) {
        m_node.SetPositionAndRotation(position, rotation);
        m_node.SetLocalScale(LocalScaleFor(size, parent));
    }
    m_node.MarkDirty();
    bool parentActive = parent ? parent->m_activeInHierarchy : (m_scene && m_scene->IsLive());
    // Comes after linking and placement, so hooks find the object where it will stay.
    UpdateActiveInHierarchy(parentActive);
    Engine::Current().Scenes().NoteHierarchyChange();
}

namespace {

// Rotates the element at from to the place of to, keeping the order of the others; no allocation.
template <typename Vector>
void MoveElement(Vector& elements, std::size_t from, std::size_t to) {
    // Moving B from 1 to 3 in A B C D gives A C D B; moving D from 3 to 0 gives D A B C. Equal
    // places change nothing.
    auto begin = elements.begin();
    if (from < to) std::rotate(begin + from, begin + from + 1, begin + to + 1);
    if (to < from) std::rotate(begin + to, begin + from, begin + from + 1);
}

}  // namespace

void SceneObject::MoveToSiblingEnd(bool last) {
    SceneObject* parent = Parent();
    if (parent == nullptr) return;
    auto& owners = parent->m_children;
    auto& nodes = parent->m_node.m_children;
    auto owner = std::find_if(owners.begin(), owners.end(), [this](const auto& c) { return c.get() == this; });
    auto node = std::find(nodes.begin(), nodes.end(), &m_node);
    std::size_t end = last ? owners.size() - 1 : 0;
    // Owners and nodes are moved to the same end, which keeps the two lists parallel.
    MoveElement(owners, static_cast<std::size_t>(owner - owners.begin()), end);
    MoveElement(nodes, static_cast<std::size_t>(node - nodes.begin()), end);
    SceneManager::NoteHierarchyChangeIfRunning();
}

void SceneObject::SetAsFirstSibling() { MoveToSiblingEnd(false); }

void SceneObject::SetAsLastSibling() { MoveToSiblingEnd(true); }

// The child must be non-null and already detached. Its hooks, if it becomes active here, run after
// it is linked and knows its scene.
SceneObject* SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    SceneObject* raw = child.get();
    raw->m_node.SetParentLink(&m_node);
    m_node.m_children.push_back(&raw->m_node);
    m_children.push_back(std::move(child));
    raw->SetScene(m_scene);
    raw->m_node.MarkDirty();
    raw->UpdateActiveInHierarchy(m_activeInHierarchy);
    SceneManager::NoteHierarchyChangeIfRunning();
    return raw;
}

// Gives up ownership of a direct child, or returns nullptr when it isn't one. The child keeps its
// active state and scene pointer and no hook runs; the caller settles those when it places the
// child again.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    // Moved out first, so that the erase removes an empty pointer and not the object.
    std::unique_ptr<SceneObject> detached = std::move(*it);
    m_children.erase(it);
    std::erase(m_node.m_children, &child->m_node);
    child->m_node.SetParentLink(nullptr);
    SceneManager::NoteHierarchyChangeIfRunning();
    return detached;
}

std::unique_ptr<Component> SceneObject::DetachComponent(Component* component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == m_components.end()) return nullptr;
    std::unique_ptr<Component> detached = std::move(*it);
    m_components.erase(it);
    // Balances the increment in AttachComponent, so a component must give the same answer at both
    // times.
    if (detached->HearsCameraDraws()) --m_cameraDrawListeners;
    SceneManager::NoteHierarchyChangeIfRunning();
    return detached;
}

SceneObject* SceneObject::Find(const std::string& path) const {
    PositionNode* node = m_node.Find(path);
    return node ? &node->Owner() : nullptr;
}

std::string SceneObject::Path() const {
    std::string path = m_name;
    for (SceneObject* parent = Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->m_name + "/" + path;
    }
    return path;
}

void SceneObject::SetScene(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->SetScene(scene);
}

void SceneObject::Reserve(std::size_t components, std::size_t children) {
    m_components.reserve(m_components.size() + components);
    m_children.reserve(m_children.size() + children);
    m_node.m_children.reserve(m_node.m_children.size() + children);
}

// Owner and type name are set before the engine or any hook sees the component. On an inactive
// object the hooks wait for UpdateActiveInHierarchy.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, const std::string& typeName) {
    Component* raw = component.get();
    raw->m_owner = this;
    raw->m_typeName = typeName;
    if (raw->HearsCameraDraws()) ++m_cameraDrawListeners;
    m_components.push_back(std::move(component));
    Engine::Current().RegisterComponent(*raw);
    Engine::Current().Scenes().NoteHierarchyChange();
    if (m_activeInHierarchy) ActivateComponent(*raw);
    return raw;
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool active = parentActive && m_activeSelf;
    // An unchanged state ends the descent, as nothing below can differ because of it.
    if (active == m_activeInHierarchy) return;
    m_activeInHierarchy = active;
    SceneManager::NoteHierarchyChangeIfRunning();
    // Index loops: hooks may add components or children.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (active) {
            ActivateComponent(component);
        } else {
            DeactivateComponent(component);
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->UpdateActiveInHierarchy(m_activeInHierarchy);
    }
}

void SceneObject::ActivateComponent(Component& component) {
    if (component.m_destroyPending) return;
    if (!component.m_created) {
        component.m_created = true;
        component.OnCreate();
    }
    // The hierarchy flag is tested again because OnCreate may have deactivated the object.
    // m_activeCalled stops a second OnActivate when a component added by a hook is met again by
    // the loop in UpdateActiveInHierarchy.
    if (component.m_enabled && m_activeInHierarchy && !component.m_activeCalled) {
        component.m_activeCalled = true;
        component.OnActivate();
        Engine::Current().RequestFirstFrame(component);
    }
}

void SceneObject::DeactivateComponent(Component& component) {
    // Pairs each OnDeactivate with an earlier OnActivate; disabled components that never had one
    // are passed over.
    if (!component.m_activeCalled) return;
    component.m_activeCalled = false;
    component.OnDeactivate();
}

// Only marks and requests; nothing is freed here. Descendants file their requests before this
// object does, and one already pending is not requested twice.
void SceneObject::Destroy() {
    if (m_destroyPending) return;
    m_destroyPending = true;
    for (auto& child : m_children) child->Destroy();
    for (auto& component : m_components) component->m_destroyPending = true;
    Engine::Current().RequestDestroy(*this);
    Engine::Current().Scenes().NoteHierarchyChange();
}

}  // namespace engine
