#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"
#include "engine/core/GameClock.h"
#include "engine/core/Random.h"
#include "engine/engine/EngineSystem.h"
#include "engine/engine/ProjectSettings.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tasks/TaskScheduler.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

struct EngineOptions {
    std::filesystem::path assetsRoot;  // holds ProjectSettings.json, Scenes/ and Resources/
    std::filesystem::path dataDir;     // user data (saved progress); empty: none
    // The saved progress is only read: nothing is created in dataDir or written to its store.
    bool readSavedDataOnly = false;
    std::unique_ptr<Platform> platform;  // default: headless
    // The preference store being opened on another thread (OpenPreferences), taken at its
    // first use; not valid: opened then.
    std::future<std::unique_ptr<PreferenceStore>> preferences;
    std::uint32_t randomSeed = 1;
    // Merged over assets/ProjectSettings.json (a JSON merge patch): runs and tests script the
    // stand-in SDKs and switch settings this way.
    nlohmann::json settingsPatch = nlohmann::json::object();
};

// The running game: it owns the clock, input, scenes, tasks, resources and every engine
// system, and runs one frame at a time in the order written in RunFrame. One engine lives at
// a time; Current() reaches it from anywhere on the main thread.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame.
    void RunFrame();
    // Opens the platform's window, where it has one still to open, and draws with its context
    // from the next frame on. Until then frames run and draw nothing. Throws std::runtime_error
    // when the window or its context cannot be made.
    void OpenWindow();
    // Frames until a quit is requested or a limit is reached (0: none); then quits in order.
    void Run(std::uint64_t maxFrames = 0, double maxGameSeconds = 0.0);
    // Runs the quitting hooks and unloads everything. Safe to call twice.
    void Shutdown();
    // The app goes to the background (focus lost, minimised, a phone's background event) or comes
    // back: sends the application-paused hooks and, on pausing, checkpoints the preference store.
    // While paused no time passes (frames last 0 s) unless App().RunInBackground().
    void SetPaused(bool paused);

    GameClock& Clock() { return m_clock; }
    // Frames that reached a screen: every frame headless; in a window, those since it opened.
    std::uint64_t FramesShown() const { return m_framesShown; }
    Input& GetInput() { return m_input; }
    Random& GetRandom() { return m_random; }
    TaskScheduler& Tasks() { return m_tasks; }
    SceneManager& Scenes() { return *m_scenes; }
    ResourceFolder& Resources() { return m_resources; }
    ComponentRegistry& Registry() { return m_registry; }
    ContentLoader& Loader() { return m_loader; }
    const ProjectSettings& Settings() const { return m_settings; }
    Application& App() { return m_application; }
    Platform& GetPlatform() { return *m_platform; }
    const std::filesystem::path& AssetsRoot() const { return m_assetsRoot; }
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    glm::ivec2 ScreenSizePixels() const { return m_platform->ScreenSizePixels(); }
    // The preference store, opened on first use at DataDir()/preferences.sqlite3 (the folder is
    // created), or in memory when there is no data folder. Throws PreferenceStoreError when the
    // file cannot be opened or is not ours; the file is then left as it is.
    PreferenceStore& Preferences();
    // The store of dataDir (in memory when empty), created with its folder unless readOnly;
    // throws PreferenceStoreError. Touches nothing of a running engine.
    static std::unique_ptr<PreferenceStore> OpenPreferences(const std::filesystem::path& dataDir, bool readOnly);
    // The UI quads of this frame: the UI system rebuilds it each frame, the renderer draws it;
    // between frames it holds what the last frame drew.
    UiDrawList& UiDraw() { return m_uiDraw; }

    // A new empty object under parent, or at the top of the active scene.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // A new object made from a template under parent (or in the active scene); nullptr with
    // the loader's error in the log when the template is missing or broken.
    SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent = nullptr);

    // Systems: added once at start; found by type.
    template <typename S, typename... Args>
    S& AddSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& raw = *system;
        RememberSystemType(typeid(S), system.get());
        for (auto& phase : m_phaseSystems) phase.push_back(system.get());
        m_systems.push_back(std::move(system));
        return raw;
    }
    template <typename S>
    S* System() const {
        // Asked many times a frame: the type's own type_info is found by address among the
        // few systems; comparing type names answers the rest.
        const std::type_info& type = typeid(S);
        for (const auto& [known, system] : m_systemTypes) {
            if (known == &type) return static_cast<S*>(system);
        }
        for (const auto& [known, system] : m_systemTypes) {
            if (*known == type) return static_cast<S*>(system);
        }
        return nullptr;
    }

    // Engine side: bookkeeping of components and pending work.
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void RequestFirstFrame(Component& component);
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    std::size_t ComponentCount() const { return m_componentCount; }

private:
    template <typename Hook>
    // frameHook: the hook's bit, so types that leave it empty are skipped; 0 calls every component.
    void CallComponents(Hook hook, std::uint8_t frameHook = 0);
    // Calls call(system) for the systems that take part in the phase, in the order added.
    template <typename Call>
    void RunSystems(SystemPhase phase, const Call& call);
    void RunPhysicsSteps();
    void RunFirstFrameHooks();
    void FlushDestruction();
    void CompactComponents();
    void RememberSystemType(const std::type_info& type, EngineSystem* system);

    std::filesystem::path m_assetsRoot;
    std::filesystem::path m_dataDir;
    bool m_readSavedDataOnly;
    std::unique_ptr<Platform> m_platform;
    std::future<std::unique_ptr<PreferenceStore>> m_preferencesOpening;
    ProjectSettings m_settings;
    GameClock m_clock;
    std::uint64_t m_framesShown = 0;
    Input m_input;
    Random m_random;
    Application m_application;
    ComponentRegistry m_registry;
    ResourceFolder m_resources;
    ContentLoader m_loader;
    TaskScheduler m_tasks;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<PreferenceStore> m_preferences;
    UiDrawList m_uiDraw;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::vector<std::pair<const std::type_info*, EngineSystem*>> m_systemTypes;  // one per type, as added
    // For each phase, the systems not yet found to leave it out, in the order added.
    std::array<std::vector<EngineSystem*>, kSystemPhaseCount> m_phaseSystems;

    // Every live component in creation order; destroyed ones leave a null until compaction.
    std::vector<Component*> m_components;
    // For each frame hook (physics step, frame, late frame: bit order), those of them whose type
    // has it, in the same order: each pass walks its own list, so objects that only sit in the
    // scene (static meshes, colliders) and hooks a type leaves empty cost no frame time.
    std::array<std::vector<Component*>, Component::kFrameHookCount> m_hookedComponents;
    std::size_t m_componentCount = 0;
    bool m_componentsHaveGaps = false;
    std::vector<Handle<Component>> m_firstFramePending;
    std::vector<Handle<SceneObject>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    bool m_shutDown = false;
};

}  // namespace engine
