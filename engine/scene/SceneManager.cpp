/*
 * Loads scenes in steps and owns those that are running, plus one extra scene for objects that
 * outlive a scene change. LoadAsync queues an operation whose file is read by a worker, or on the
 * main thread in deterministic mode; ActivatePending later collects the text, and Activate builds
 * the objects, unloads the old scenes if asked and makes the new one live. The text and blueprint
 * of build scenes are kept as a pair, so an unchanged file need not be digested again. Errors in
 * content end up in the operation and do not reach the caller as exceptions.
 */
#include "engine/scene/SceneManager.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/engine/Engine.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

std::string FileName(const std::string& path) { return path + ".json"; }

// Runs on a worker in windowed runs: it touches nothing but the file and the kept text.
SceneFileRead ReadSceneFile(const std::filesystem::path& file, const std::string& path,
                            std::shared_ptr<const std::string> kept) {
    auto text = std::make_shared<const std::string>(ReadTextFile(file));
    // Unchanged text comes back with neither a description nor a blueprint. Digested takes that
    // combination as the sign to use the blueprint kept beside this text.
    if (kept && *kept == *text) return SceneFileRead{std::move(kept), std::nullopt, nullptr};
    return SceneFileRead{text, ContentLoader::Parse(*text, FileName(path)), nullptr};
}

// The same on the main thread, where the component types may be looked up: the text is
// digested at once, without the parsed document in between.
SceneFileRead DigestSceneFile(const ContentLoader& loader, const std::filesystem::path& file, const std::string& path,
                              std::shared_ptr<const std::string> kept) {
    auto text = std::make_shared<const std::string>(ReadTextFile(file));
    if (kept && *kept == *text) return SceneFileRead{std::move(kept), std::nullopt, nullptr};
    std::shared_ptr<const SceneBlueprint> blueprint = loader.DigestSceneText(*text, FileName(path));
    return SceneFileRead{text, std::nullopt, std::move(blueprint)};
}

// "Levels/Town/Docks" becomes "Docks"; a path without a slash is its own name.
std::string SceneName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SceneManager::SceneManager(std::filesystem::path assetsRoot, std::vector<std::string> buildScenes, bool deterministic)
    : m_assetsRoot(std::move(assetsRoot)),
      m_buildScenes(std::move(buildScenes)),
      m_deterministic(deterministic),
      m_keptAlive(std::make_unique<Scene>("KeptAlive", "", -1)) {
    // Live from the start, so objects moved in by KeepAlive are activated there and not switched
    // off.
    m_keptAlive->GoLive();
}

SceneManager::~SceneManager() { UnloadAll(); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildScenes.size())) {
        auto failed = std::make_shared<SceneLoadOperation>();
        // A bad index is reported through the operation, like a failed read. This operation does
        // not enter m_pending, so it has to be marked done here.
        Fail(*failed, fmt::format("scene with build index {0} is not in the build's scene list", buildIndex));
        failed->m_done = true;
        return failed;
    }
    auto operation = LoadAsync(m_buildScenes[static_cast<std::size_t>(buildIndex)], mode);
    // The path overload finds the first entry with this path. If the list holds the same path at 1
    // and 4, a request for 4 would otherwise report 1.
    operation->m_buildIndex = buildIndex;
    return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(const std::string& path, LoadSceneMode mode) {
    Trace::WriteFormat(Trace::kSceneLoadFormat, SceneName(path));
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->m_path = path;
    operation->m_mode = mode;
    operation->m_headlessReadFramesLeft = m_headlessReadFrames;
    auto found = std::find(m_buildScenes.begin(), m_buildScenes.end(), path);
    if (found != m_buildScenes.end()) operation->m_buildIndex = static_cast<int>(found - m_buildScenes.begin());
    if (m_deterministic) {
        operation->m_kept = KeptOf(path);
    } else if (auto ahead = m_readingAhead.find(path); ahead != m_readingAhead.end()) {
        // The kept pair must be the one whose text the worker was given. A newer pair from KeptOf
        // could hold a blueprint of other text, and an "unchanged" result would then pick the
        // wrong one.
        operation->m_kept = std::move(ahead->second.kept);
        operation->m_reading = std::move(ahead->second.reading);
        m_readingAhead.erase(ahead);
        FinishReading(*operation);  // a read already done reports 0.9 in the frame of the request
    } else {
        operation->m_kept = KeptOf(path);
        operation->m_reading = StartReading(path, operation->m_kept.text);
    }
    m_pending.push_back(operation);
    return operation;
}

void SceneManager::ReadAhead(const std::string& path) {
    // A second request for the same path adds nothing, as one read serves one load: LoadAsync
    // takes the entry out.
    if (m_deterministic || m_readingAhead.contains(path)) return;
    KeptScene kept = KeptOf(path);
    std::future<SceneFileRead> reading = StartReading(path, kept.text);
    m_readingAhead.emplace(path, ReadingAhead{std::move(kept), std::move(reading)});
}

void SceneManager::ReadAhead(int buildIndex) {
    // An index outside the list is ignored here, since there is no operation to carry an error.
    if (buildIndex >= 0 && buildIndex < static_cast<int>(m_buildScenes.size())) {
        ReadAhead(m_buildScenes[static_cast<std::size_t>(buildIndex)]);
    }
}

std::future<SceneFileRead> SceneManager::StartReading(const std::string& path,
                                                      std::shared_ptr<const std::string> kept) const {
    std::filesystem::path file = m_assetsRoot / FileName(path);
    // The launch policy matters: a deferred task would not report ready to the zero-second wait in
    // FinishReading. The captures are copies, so the worker does not touch the manager, and what
    // it throws is held in the future until get().
    return std::async(std::launch::async,
                      [file, path, kept = std::move(kept)] { return ReadSceneFile(file, path, kept); });
}

KeptScene SceneManager::KeptOf(const std::string& path) const {
    auto kept = m_keptScenes.find(path);
    return kept == m_keptScenes.end() ? KeptScene{} : kept->second;
}

void SceneManager::ActivateReadyLoads() { ActivatePending(true); }

bool SceneManager::ActivatePending(bool atBoundary) {
    bool activated = false;
    // Index loop: activation runs hooks, which may request further loads (they wait for the next pass).
    std::size_t count = m_pending.size();
    // The count is fixed up front so that loads requested by hooks wait, and the size is tested
    // again because a hook may empty the list through UnloadAll.
    for (std::size_t i = 0; i < count && i < m_pending.size(); ++i) {
        // A shared copy keeps the operation alive if a hook clears m_pending meanwhile.
        std::shared_ptr<SceneLoadOperation> operation = m_pending[i];
        // In deterministic mode passes away from the boundary do not count down the read frames,
        // so extra passes cannot shift the frame in which a scene appears.
        if (!operation->m_read && !operation->m_failed && (atBoundary || !m_deterministic)) FinishReading(*operation);
        if (operation->m_failed) {
            operation->m_done = true;
            continue;
        }
        // A load that is held back stays in the list and does not stop later ones from activating.
        if (!operation->m_read || !operation->m_allowActivation) continue;
        Activate(*operation);
        activated = activated || operation->m_scene != nullptr;
    }
    std::erase_if(m_pending, [](const auto& operation) { return operation->m_done; });
    return activated;
}

void SceneManager::FinishReading(SceneLoadOperation& operation) {
    try {
        if (m_deterministic) {
            // With 3 frames left, two calls return early and the third reads the file; 1 or 0
            // reads on the first call.
            if (--operation.m_headlessReadFramesLeft > 0) return;
            operation.m_read = DigestSceneFile(*m_loader, m_assetsRoot / FileName(operation.m_path), operation.m_path,
                                               operation.m_kept.text);
        } else if (operation.m_reading.valid() &&
                   operation.m_reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            operation.m_read = operation.m_reading.get();
        } else {
            return;
        }
        // Stands for read but not yet activated; Activate sets 1 after the hooks have run.
        operation.m_progress = 0.9f;
    } catch (const ContentError& error) {
        Fail(operation, error.what());
    }
}

void SceneManager::Fail(SceneLoadOperation& operation, std::string error) {
    Log::Error(error);
    operation.m_error = std::move(error);
    operation.m_failed = true;
    // Later failures do not replace the first one. The done flag is left to the callers.
    if (!m_firstLoadFailure) m_firstLoadFailure = operation.m_error;
}

void SceneManager::Activate(SceneLoadOperation& operation) {
    auto scene = std::make_unique<Scene>(SceneName(operation.m_path), operation.m_path, operation.m_buildIndex);
    try {
        // Build before unloading anything, so a broken file leaves the running scenes as they are.
        for (auto& root : m_loader->BuildScene(*Digested(operation))) scene->AddRoot(std::move(root));
    } catch (const ContentError& error) {
        Fail(operation, error.what());
        operation.m_done = true;
        return;
    }
    operation.m_read.reset();
    if (operation.m_mode == LoadSceneMode::Single) {
        // The old scenes leave the manager's list before their hooks run, so searches made by
        // those hooks do not walk scenes that are being torn down. The last loaded goes first.
        std::vector<std::unique_ptr<Scene>> old = std::move(m_scenes);
        m_scenes.clear();
        m_active = nullptr;
        for (auto it = old.rbegin(); it != old.rend(); ++it) (*it)->Unload();
        old.clear();
    }
    Scene* raw = scene.get();
    m_scenes.push_back(std::move(scene));
    if (operation.m_mode == LoadSceneMode::Single || m_active == nullptr) m_active = raw;
    operation.m_scene = raw;
    // Runs after the scene is listed and the operation points to it, so creation hooks can already
    // find both the scene and its objects.
    raw->GoLive();
    operation.m_progress = 1.0f;
    operation.m_done = true;
    Trace::WriteFormat(Trace::kSceneReadyFormat, raw->Name());
}

// Picks the cheapest blueprint that still fits the registered component types. Call it once per
// read, since a parsed description is moved from. Text with neither description nor blueprint
// matched the kept text, and the two are stored together, so the kept blueprint can be
// dereferenced.
std::shared_ptr<const SceneBlueprint> SceneManager::Digested(SceneLoadOperation& operation) {
    SceneFileRead& read = *operation.m_read;
    const KeptScene& kept = operation.m_kept;
    std::shared_ptr<const SceneBlueprint> blueprint;
    if (read.description) {
        blueprint = m_loader->DigestScene(std::move(*read.description), FileName(operation.m_path));
    } else if (read.blueprint && m_loader->IsCurrent(*read.blueprint)) {
        blueprint = read.blueprint;
    } else if (!read.blueprint && m_loader->IsCurrent(*kept.blueprint)) {
        return kept.blueprint;
    } else {
        // Component types registered since the text was digested: the same text, digested again.
        blueprint = m_loader->DigestSceneText(*read.text, FileName(operation.m_path));
    }
    // Scenes outside the build list are not remembered. Replacing text and blueprint together
    // keeps the next comparison tied to the right blueprint.
    if (operation.m_buildIndex >= 0) m_keptScenes[operation.m_path] = KeptScene{read.text, blueprint};
    return blueprint;
}

std::vector<std::string> SceneManager::PendingLoadPaths() const {
    std::vector<std::string> paths;
    for (const auto& operation : m_pending) paths.push_back(operation->Path());
    return paths;
}

void SceneManager::UnloadAll() {
    for (auto it = m_scenes.rbegin(); it != m_scenes.rend(); ++it) (*it)->Unload();
    m_scenes.clear();
    m_active = nullptr;
    // Emptied after the ordinary scenes, so their hooks can still reach the objects kept alive.
    if (m_keptAlive) m_keptAlive->Unload();
    // Cleared after the unloading, which also drops loads that hooks requested on the way.
    m_pending.clear();
    m_keptScenes.clear();
    // Destroying a future from std::async waits for its task, so this can block until the reads
    // have ended.
    m_readingAhead.clear();
}

void SceneManager::KeepAlive(SceneObject& object) {
    // A scene can hand over top-level objects only, so the whole tree around the object moves with
    // it.
    SceneObject* root = &object;
    while (root->Parent() != nullptr) root = root->Parent();
    Scene* scene = root->OwnerScene();
    if (scene == nullptr || scene == m_keptAlive.get()) return;
    std::unique_ptr<SceneObject> detached = scene->DetachRoot(root);
    if (detached) m_keptAlive->AddRoot(std::move(detached));
}

Scene& SceneManager::ActiveScene() {
    // Code that needs an active scene before any load gets an empty live one.
    if (m_active == nullptr) {
        m_scenes.push_back(std::make_unique<Scene>("Untitled", "", -1));
        m_active = m_scenes.back().get();
        m_active->GoLive();
    }
    return *m_active;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    // Listed first, so searches prefer kept-alive objects to those of loaded scenes.
    std::vector<Scene*> scenes{m_keptAlive.get()};
    for (const auto& scene : m_scenes) scenes.push_back(scene.get());
    return scenes;
}

SceneObject* SceneManager::FindObjectWhere(const std::function<bool(const SceneObject&)>& matches) const {
    std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& object) -> SceneObject* {
        // Checked before the children, so an inactive or dying object hides its whole branch.
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return nullptr;
        if (matches(object)) return &object;
        for (const auto& child : object.Children()) {
            if (SceneObject* found = search(*child)) return found;
        }
        return nullptr;
    };
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (SceneObject* found = search(*root)) return found;
        }
    }
    return nullptr;
}

SceneObject* SceneManager::FindWithTag(const std::string& tag) const {
    return FindObjectWhere([&tag](const SceneObject& object) { return object.CompareTag(tag); });
}

SceneObject* SceneManager::FindByName(const std::string& name) const {
    return FindObjectWhere([&name](const SceneObject& object) { return object.Name() == name; });
}

void SceneManager::NoteHierarchyChangeIfRunning() {
    // Without a current engine there is no manager to tell, and the change goes unnoted.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Scenes().NoteHierarchyChange();
}

}  // namespace engine
