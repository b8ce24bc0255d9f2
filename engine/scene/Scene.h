#pragma once

#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded scene: it owns its top-level objects (which own the rest). A scene is built
// while not live, so that a load that fails leaves nothing behind and no hook has run;
// making it live activates its objects.
class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    // Index in the build's scene list, or -1 for a scene loaded by path only.
    int BuildIndex() const { return m_buildIndex; }
    bool IsLive() const { return m_live; }

    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_roots; }
    SceneObject* AddRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);
    // A top-level object or a path below one ("Managers/Fade").
    SceneObject* Find(const std::string& path) const;

    // Activates every object (OnCreate, OnActivate of each component, in order).
    void GoLive();
    // Deactivates and destroys every object now (hooks run); used when the scene is unloaded.
    void Unload();

private:
    std::string m_name;
    std::string m_path;
    int m_buildIndex;
    bool m_live = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

}  // namespace engine
