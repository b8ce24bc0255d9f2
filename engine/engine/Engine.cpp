#include "engine/engine/Engine.h"

#include "engine/core/Log.h"
#include "engine/engine/EngineTypes.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {
Engine* s_current = nullptr;

// The list of a frame hook's bit: physics step, frame, late frame.
std::size_t HookList(std::uint8_t frameHook) { return static_cast<std::size_t>(std::countr_zero(frameHook)); }
}  // namespace

Engine::Engine(EngineOptions options)
    : m_assetsRoot(std::move(options.assetsRoot)),
      m_dataDir(std::move(options.dataDir)),
      m_readSavedDataOnly(options.readSavedDataOnly),
      m_platform(options.platform ? std::move(options.platform) : std::make_unique<HeadlessPlatform>()),
      m_preferencesOpening(std::move(options.preferences)),
      m_settings(ProjectSettings::Load(m_assetsRoot / "ProjectSettings.json", options.settingsPatch)),
      m_random(options.randomSeed),
      m_resources(m_assetsRoot / "Resources"),
      m_loader(m_registry, m_resources) {
    Log::Assert(s_current == nullptr, "only one engine may run at a time");
    s_current = this;
    m_resources.RegisterType<ObjectTemplate>({".json"}, [](const std::filesystem::path& file, ResourceFolder&) {
        return std::make_shared<ObjectTemplate>(ContentLoader::Parse(ReadTextFile(file), file.string()),
                                                file.filename().string());
    });
    m_scenes = std::make_unique<SceneManager>(m_assetsRoot, m_settings.Scenes(), m_platform->IsHeadless());
    m_scenes->SetLoader(&m_loader);
    // Nobody reads a headless run's screen: a failure there ends the run instead of waiting.
    m_application.SetQuitOnFailure(m_platform->IsHeadless());
    try {
        RegisterEngineTypes(*this);
        AddEngineSystems(*this);
    } catch (...) {
        // A system refused the settings: no engine is left running.
        s_current = nullptr;
        throw;
    }
}

Engine::~Engine() {
    Shutdown();
    for (auto& phase : m_phaseSystems) phase.clear();
    m_systems.clear();
    s_current = nullptr;
}

Engine& Engine::Current() {
    // The message is made only when it is needed: this is asked many times a frame.
    if (s_current == nullptr) Log::Assert(false, "no engine is running");
    return *s_current;
}

Engine* Engine::CurrentOrNull() { return s_current; }

// The frame, in the order every part of the game relies on.
void Engine::RunFrame() {
    float frameSeconds = m_platform->WaitForNextFrame(m_application.TargetFrameRate());
    // A paused application (in the background, minimised, without focus) lets no time pass,
    // as a phone that stops calling the game would, unless it is asked to run in the background.
    if (m_application.IsPaused() && !m_application.RunInBackground()) frameSeconds = 0.0f;
    m_clock.BeginFrame(frameSeconds);
    m_tasks.SetFrame(m_clock.FrameCount());

    // Platform events and input first, so every hook of this frame sees the same input;
    // UI pointer events right after, from that input.
    m_platform->PollEvents(*this);
    m_input.BeginFrame(m_clock.UnscaledTime());
    RunSystems(SystemPhase::Input, [this](EngineSystem& system) { system.OnInput(*this); });

    // SDK callbacks (ads, social) queued since the last frame, a tap on an ad's close button
    // of this input included, reach the game before any update, as a device's SDK posts them to
    // the main thread between frames.
    RunSystems(SystemPhase::PlatformCallbacks, [this](EngineSystem& system) { system.OnPlatformCallbacks(*this); });

    // Scene loads that became ready join at the frame boundary, before any update sees the scenes.
    m_scenes->ActivateReadyLoads();

    // Fixed physics steps of scaled time: hooks, then the world, then trigger and contact events.
    RunPhysicsSteps();

    // Components that became active since the last frame start before their first update.
    RunFirstFrameHooks();
    CallComponents(&Component::OnFrame, Component::kFrameHook);

    // Frame tasks after the frame updates, so they see this frame's state.
    m_tasks.ResumeAll(m_clock.FrameCount());

    // A load a task has just let go (or whose read is done) joins now rather than a frame later;
    // its components start before anything of this frame is drawn or animated.
    if (m_scenes->ActivateLoadsReadyNow()) RunFirstFrameHooks();

    RunSystems(SystemPhase::Animate, [this](EngineSystem& system) { system.OnAnimate(*this, m_clock.DeltaTime()); });

    // After-all-updates hooks see what animators and tasks did (the follow camera).
    CallComponents(&Component::OnLateFrame, Component::kLateFrameHook);

    RunSystems(SystemPhase::Render, [this](EngineSystem& system) { system.OnRender(*this); });
    m_platform->Present();
    if (m_platform->HasScreen()) ++m_framesShown;

    // Destruction requested during the frame takes effect here, at one point.
    FlushDestruction();
    RunSystems(SystemPhase::EndFrame, [this](EngineSystem& system) { system.OnEndFrame(*this); });
}

void Engine::OpenWindow() {
    if (!m_platform->OpenWindow()) return;
    if (auto* render = System<RenderSystem>()) render->SetBackend(RenderSystem::MakeBackend(*this));
}

void Engine::RunPhysicsSteps() {
    while (m_clock.TakePhysicsStep()) {
        m_clock.SetInPhysicsStep(true);
        CallComponents(&Component::OnPhysicsStep, Component::kPhysicsStepHook);
        RunSystems(SystemPhase::StepWorld,
                   [this](EngineSystem& system) { system.OnStepWorld(*this, m_clock.PhysicsStep()); });
        RunSystems(SystemPhase::PhysicsEvents, [this](EngineSystem& system) { system.OnPhysicsEvents(*this); });
        m_clock.SetInPhysicsStep(false);
    }
}

template <typename Call>
void Engine::RunSystems(SystemPhase phase, const Call& call) {
    std::vector<EngineSystem*>& systems = m_phaseSystems[static_cast<std::size_t>(phase)];
    bool leftOut = false;
    for (EngineSystem* system : systems) {
        call(*system);
        leftOut = leftOut || system->LeavesOut(phase);
    }
    if (leftOut) std::erase_if(systems, [phase](const EngineSystem* system) { return system->LeavesOut(phase); });
}

template <typename Hook>
void Engine::CallComponents(Hook hook, std::uint8_t frameHook) {
    // Components added during the pass wait for the next one; destroyed ones are skipped. A
    // frame hook's pass walks only the components whose type has that hook.
    const std::vector<Component*>& components =
        frameHook != 0 ? m_hookedComponents[HookList(frameHook)] : m_components;
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        if (component == nullptr || !component->m_started || !component->IsActiveAndEnabled()) continue;
        (component->*hook)();
    }
}

void Engine::RunFirstFrameHooks() {
    // Index loop: a first-frame hook may activate more components; they start in this pass too.
    for (std::size_t i = 0; i < m_firstFramePending.size(); ++i) {
        Component* component = m_firstFramePending[i].Get();
        if (component == nullptr || component->m_started || !component->IsActiveAndEnabled()) continue;
        component->m_started = true;
        component->OnBeforeFirstFrame();
    }
    m_firstFramePending.clear();
}

void Engine::FlushDestruction() {
    // Destroyed hooks may ask for more destruction; it is done in the same flush.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (const auto& handle : objects) {
            SceneObject* object = handle.Get();
            if (object == nullptr) continue;
            SceneObject* parent = object->Parent();
            if (parent != nullptr && parent->IsDestroyPending()) continue;  // goes with its parent
            object->UpdateActiveInHierarchy(false);
            std::unique_ptr<SceneObject> owned =
                parent ? parent->DetachChild(object) : object->OwnerScene()->DetachRoot(object);
            owned.reset();
        }
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (const auto& handle : components) {
            Component* component = handle.Get();
            if (component == nullptr) continue;
            SceneObject& owner = component->Owner();
            if (owner.IsDestroyPending()) continue;
            owner.DeactivateComponent(*component);
            if (component->m_created) component->OnDestroyed();
            owner.DetachComponent(component).reset();
        }
    }
    CompactComponents();
}

void Engine::CompactComponents() {
    if (!m_componentsHaveGaps) return;
    std::erase(m_components, nullptr);
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_engineIndex = i;
    for (std::size_t list = 0; list < m_hookedComponents.size(); ++list) {
        std::vector<Component*>& hooked = m_hookedComponents[list];
        std::erase(hooked, nullptr);
        for (std::size_t i = 0; i < hooked.size(); ++i) hooked[i]->m_hookedIndex[list] = i;
    }
    m_componentsHaveGaps = false;
}

void Engine::Run(std::uint64_t maxFrames, double maxGameSeconds) {
    while (!m_application.IsQuitRequested()) {
        RunFrame();
        if (maxFrames > 0 && m_clock.FrameCount() >= maxFrames) break;
        if (maxGameSeconds > 0.0 && m_clock.Time() >= maxGameSeconds) break;
    }
    Shutdown();
}

void Engine::Shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    CallComponents(&Component::OnApplicationQuit);
    m_scenes->UnloadAll();
    m_tasks.StopAll();
    // Last, so that what the quitting and destroyed hooks saved is checkpointed with the rest.
    if (m_preferences) {
        m_preferences->Save();
        m_preferences.reset();
    }
}

PreferenceStore& Engine::Preferences() {
    if (m_preferences) return *m_preferences;
    // An opening that failed throws its reason here, as opening now would.
    m_preferences = m_preferencesOpening.valid() ? m_preferencesOpening.get()
                                                 : OpenPreferences(m_dataDir, m_readSavedDataOnly);
    return *m_preferences;
}

std::unique_ptr<PreferenceStore> Engine::OpenPreferences(const std::filesystem::path& dataDir, bool readOnly) {
    if (dataDir.empty()) return PreferenceStore::OpenInMemory();
    if (readOnly) return PreferenceStore::OpenFileForReading(dataDir / PreferenceStore::kFileName);
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        throw PreferenceStoreError(fmt::format("preference store {}: cannot create the data folder: {}",
                                               (dataDir / PreferenceStore::kFileName).string(), error.message()));
    }
    return PreferenceStore::OpenFile(dataDir / PreferenceStore::kFileName);
}

void Engine::SetPaused(bool paused) {
    if (m_application.IsPaused() == paused) return;
    m_application.SetPaused(paused);
    // An app in the background may be killed without another word: what was written is made durable now.
    if (paused && m_preferences) m_preferences->Save();
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        if (component != nullptr && component->IsActiveAndEnabled()) component->OnApplicationPause(paused);
    }
}

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(name);
    if (parent) return parent->AdoptChild(std::move(object));
    return m_scenes->ActiveScene().AddRoot(std::move(object));
}

SceneObject* Engine::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    std::unique_ptr<SceneObject> object;
    try {
        object = m_loader.BuildTemplate(objectTemplate);
    } catch (const ContentError& error) {
        Log::Error(error.what());
        return nullptr;
    }
    if (parent) return parent->AdoptChild(std::move(object));
    return m_scenes->ActiveScene().AddRoot(std::move(object));
}

SceneObject* Engine::Instantiate(const std::string& templatePath, SceneObject* parent) {
    auto objectTemplate = m_resources.Load<ObjectTemplate>(templatePath);
    return objectTemplate ? Instantiate(*objectTemplate, parent) : nullptr;
}

void Engine::RememberSystemType(const std::type_info& type, EngineSystem* system) {
    // A type added again replaces its system.
    for (auto& [known, added] : m_systemTypes) {
        if (*known == type) {
            added = system;
            return;
        }
    }
    m_systemTypes.emplace_back(&type, system);
}

void Engine::RegisterComponent(Component& component) {
    component.m_engineIndex = m_components.size();
    m_components.push_back(&component);
    for (std::size_t list = 0; list < m_hookedComponents.size(); ++list) {
        if ((component.m_frameHooks & (1u << list)) == 0) continue;
        component.m_hookedIndex[list] = m_hookedComponents[list].size();
        m_hookedComponents[list].push_back(&component);
    }
    ++m_componentCount;
}

void Engine::UnregisterComponent(Component& component) {
    std::size_t index = component.m_engineIndex;
    if (index < m_components.size() && m_components[index] == &component) {
        m_components[index] = nullptr;
        m_componentsHaveGaps = true;
        --m_componentCount;
    }
    for (std::size_t list = 0; list < m_hookedComponents.size(); ++list) {
        std::vector<Component*>& hooked = m_hookedComponents[list];
        std::size_t slot = component.m_hookedIndex[list];
        if (slot < hooked.size() && hooked[slot] == &component) hooked[slot] = nullptr;
    }
}

void Engine::RequestFirstFrame(Component& component) {
    if (!component.m_started) m_firstFramePending.emplace_back(&component);
}

void Engine::RequestDestroy(SceneObject& object) { m_destroyObjects.emplace_back(&object); }

void Engine::RequestDestroy(Component& component) { m_destroyComponents.emplace_back(&component); }

}  // namespace engine
