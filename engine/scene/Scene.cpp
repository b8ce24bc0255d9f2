/*
 * Holds the top-level objects of one scene and switches them on and off together. Objects added
 * before GoLive stay inactive until it runs, while those added later are activated at once. Unload
 * deactivates all roots before it destroys the first, and a second call finds no roots left.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : m_name(std::move(name)), m_path(std::move(path)), m_buildIndex(buildIndex) {}

Scene::~Scene() { Unload(); }

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject* raw = object.get();
    raw->SetScene(this);
    m_roots.push_back(std::move(object));
    raw->UpdateActiveInHierarchy(m_live);
    return raw;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [object](const auto& root) { return root.get() == object; });
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<SceneObject> detached = std::move(*it);
    m_roots.erase(it);
    return detached;
}

SceneObject* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->Name() != first) continue;
        if (slash == std::string::npos) return root.get();
        // Roots may share a name: when the first "A" has no "B" below it, "A/B" goes on to the
        // next "A".
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::GoLive() {
    // Set before the hooks run, so that AddRoot called from one activates the new object.
    m_live = true;
    // Index loop: a hook may add objects to this scene.
    for (std::size_t i = 0; i < m_roots.size(); ++i) m_roots[i]->UpdateActiveInHierarchy(true);
}

void Scene::Unload() {
    for (std::size_t i = 0; i < m_roots.size(); ++i) m_roots[i]->UpdateActiveInHierarchy(false);
    m_live = false;
    // Destroy from the last object to the first, like a stack of what was built.
    while (!m_roots.empty()) {
        std::unique_ptr<SceneObject> root = std::move(m_roots.back());
        // Taken off the list before it is destroyed, so code run by the destruction does not find
        // it among the roots.
        m_roots.pop_back();
        root.reset();
    }
}

}  // namespace engine
