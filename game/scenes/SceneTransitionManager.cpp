#include "game/scenes/SceneTransitionManager.h"

#include "engine/engine/Engine.h"
#include "game/title/DialogManager.h"

namespace game {

void SceneTransitionManager::Load(int sceneBuildIndex, SceneArgument argumentBase) {
    StartTask(LoadRoutine(sceneBuildIndex, std::move(argumentBase)));
}

engine::FrameTask SceneTransitionManager::LoadRoutine(int sceneBuildIndex, SceneArgument argumentBase) {
    if (m_isLoading) {
        engine::Log::Error(kAlreadyLoading);
        co_return;
    }
    m_loadProgress = 0.0f;
    m_isLoading = true;
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->RemoveAll();

    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    auto operation = scenes.LoadAsync(sceneBuildIndex, engine::LoadSceneMode::Single);
    while (!operation->IsDone()) {
        m_loadProgress = operation->Progress();
        co_await engine::WaitNextFrame{};
    }
    // A load that failed left the old scenes in place: their entry component must not be taken
    // for the new scene's, so the search runs only after a load that succeeded.
    SceneTransitionBase* entry = operation->Failed() ? nullptr : scenes.FindFirst<SceneTransitionBase>();
    _currentSceneTransition = engine::Handle<SceneTransitionBase>(entry);
    if (entry == nullptr) {
        engine::Log::Error(kEntryNotFound);
        co_return;
    }
    entry->Initialize(std::move(argumentBase));
    m_isLoading = false;
    m_loadProgress = 1.0f;
}

}  // namespace game
