#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/content/SceneBlueprint.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentLoader;

enum class LoadSceneMode { Single, Additive };

// A scene of the build's list as last read and digested: such scenes come back again and
// again, and are digested again only when their text changed.
struct KeptScene {
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const SceneBlueprint> blueprint;
};

// A scene file as read: its text, and unless the text was the kept one, its parsed description
// (read on a worker) or its digest (read on the main thread, straight from the text).
struct SceneFileRead {
    std::shared_ptr<const std::string> text;
    std::optional<Json> description;
    std::shared_ptr<const SceneBlueprint> blueprint;
};

// One asynchronous scene load. The file is read and parsed in the background (progress up
// to 0.9); the objects are built and activated on the main thread at a frame boundary, or
// after the frame's tasks when it was read and allowed by then. In a deterministic (headless)
// run the reading happens at the first frame boundary after the request, so the same load
// always takes the same frames.
class SceneLoadOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    // True when the load ended without a scene (missing or broken file); the error is in the log.
    bool Failed() const { return m_failed; }
    // Why a failed load failed (the text it logged); empty otherwise.
    const std::string& Error() const { return m_error; }
    bool AllowActivation() const { return m_allowActivation; }
    void SetAllowActivation(bool allow) { m_allowActivation = allow; }
    const std::string& Path() const { return m_path; }
    Scene* LoadedScene() const { return m_scene; }

private:
    friend class SceneManager;
    std::string m_path;
    int m_buildIndex = -1;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    std::string m_error;
    bool m_allowActivation = true;
    int m_headlessReadFramesLeft = 1;  // frame boundaries until a deterministic read
    KeptScene m_kept;  // what the build's list kept of this scene when the load was requested
    std::future<SceneFileRead> m_reading;
    std::optional<SceneFileRead> m_read;
    Scene* m_scene = nullptr;
};

// The loaded scenes, the build's scene list and the kept-alive objects.
class SceneManager {
public:
    SceneManager(std::filesystem::path assetsRoot, std::vector<std::string> buildScenes, bool deterministic);
    ~SceneManager();

    void SetLoader(ContentLoader* loader) { m_loader = loader; }
    // The reason the first failed load gave, kept so that a run can end showing that content failed.
    const std::optional<std::string>& FirstLoadFailure() const { return m_firstLoadFailure; }
    // How many frame boundaries a deterministic (headless) read waits for: 1 unless a test
    // stands in for a slow disk with more. Applies to loads requested from now on.
    void SetHeadlessReadFrames(int frames) { m_headlessReadFrames = std::max(frames, 1); }

    // Loads a scene of the build's list. Single replaces every loaded scene; kept-alive objects stay.
    std::shared_ptr<SceneLoadOperation> LoadAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads a scene by path ("Scenes/Stage1").
    std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& path, LoadSceneMode mode);
    // Starts reading a scene file on a worker before it is loaded, so that the next load of that
    // path finds it read (and reports 0.9 at once). The file is read, nothing is requested; a
    // deterministic (headless) run reads at the load as always, so this does nothing there.
    void ReadAhead(const std::string& path);
    void ReadAhead(int buildIndex);
    // Engine side, at the frame boundary: finishes reads and activates loads that may activate.
    void ActivateReadyLoads();
    // Engine side, after the frame's tasks: activates the loads read and allowed by then (a held
    // load a task has just let go), so that none waits for the next boundary. A headless read
    // still waits for its boundary. True when a scene was activated.
    bool ActivateLoadsReadyNow() { return !m_pending.empty() && ActivatePending(false); }
    // Unloads every scene now, kept-alive objects included (engine shutdown).
    void UnloadAll();

    // Moves the top-level object above this one into the kept-alive scene.
    void KeepAlive(SceneObject& object);
    // Where objects made at run time without a parent go: the last scene loaded as Single.
    Scene& ActiveScene();
    Scene& KeptAliveScene() { return *m_keptAlive; }
    // The loaded scenes: the kept-alive scene first, then in load order.
    std::vector<Scene*> LoadedScenes() const;
    const std::vector<std::string>& BuildScenes() const { return m_buildScenes; }
    int PendingLoadCount() const { return static_cast<int>(m_pending.size()); }
    // The scene paths of the loads requested and not yet done, in request order (for tools and tests).
    std::vector<std::string> PendingLoadPaths() const;

    // The first component of type T on an active object in the loaded scenes (not one being destroyed).
    template <typename T>
    T* FindFirst() const {
        for (Scene* scene : LoadedScenes()) {
            for (const auto& root : scene->Roots()) {
                if (T* found = FindIn<T>(*root)) return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (Scene* scene : LoadedScenes()) {
            for (const auto& root : scene->Roots()) root->GetComponentsInChildren<T>(found);
        }
        return found;
    }
    // The first active object with this tag, or nullptr.
    SceneObject* FindWithTag(const std::string& tag) const;
    // The first active object with this name, or nullptr.
    SceneObject* FindByName(const std::string& name) const;
    // The first active object, depth first over the loaded scenes, that matches.
    SceneObject* FindObjectWhere(const std::function<bool(const SceneObject&)>& matches) const;

    // Counts changes of the hierarchy's shape: objects activated, deactivated, added, moved
    // among their siblings or parents, destroyed; components added, enabled, disabled,
    // destroyed. Systems that keep something derived from the hierarchy (the UI's layout)
    // redo it only when this moved on.
    std::uint64_t HierarchyRevision() const { return m_hierarchyRevision; }
    void NoteHierarchyChange() { ++m_hierarchyRevision; }
    // The running engine's count, for objects that may outlive it (nothing is noted then).
    static void NoteHierarchyChangeIfRunning();

private:
    template <typename T>
    static T* FindIn(SceneObject& object) {
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return nullptr;
        if (T* own = object.GetComponent<T>()) return own;
        for (const auto& child : object.Children()) {
            if (T* found = FindIn<T>(*child)) return found;
        }
        return nullptr;
    }
    // Activates the pending loads that are read and allowed; atBoundary: a headless read may end now.
    bool ActivatePending(bool atBoundary);
    void FinishReading(SceneLoadOperation& operation);
    std::future<SceneFileRead> StartReading(const std::string& path, std::shared_ptr<const std::string> kept) const;
    KeptScene KeptOf(const std::string& path) const;
    void Fail(SceneLoadOperation& operation, std::string error);
    void Activate(SceneLoadOperation& operation);
    std::shared_ptr<const SceneBlueprint> Digested(SceneLoadOperation& operation);

    std::filesystem::path m_assetsRoot;
    std::vector<std::string> m_buildScenes;
    bool m_deterministic;
    int m_headlessReadFrames = 1;
    ContentLoader* m_loader = nullptr;
    std::optional<std::string> m_firstLoadFailure;
    std::unique_ptr<Scene> m_keptAlive;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_active = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_pending;
    std::map<std::string, KeptScene> m_keptScenes;  // by scene path
    struct ReadingAhead {
        KeptScene kept;  // what the read compared its text with
        std::future<SceneFileRead> reading;
    };
    std::map<std::string, ReadingAhead> m_readingAhead;  // by scene path, until loaded
    std::uint64_t m_hierarchyRevision = 0;
};

}  // namespace engine
