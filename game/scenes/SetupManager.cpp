#include "game/scenes/SetupManager.h"

#include "engine/engine/Engine.h"
#include "game/data/MasterDataManager.h"
#include "game/data/SavedValueReport.h"
#include "game/ingame/Global.h"
#include "game/scenes/LoadingManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"

namespace game {

void SetupManager::OnBeforeFirstFrame() {
    if (engine::SceneObject* shared = _dontDestroyObject.Get()) engine::Engine::Current().Scenes().KeepAlive(*shared);
    MasterDataManager::Initialize();
    // Once a run, before the first stage reads them.
    if (GlobalParam* param = Global::Param()) {
        SavedValueReport::ReportUnusableValues({.stageMax = param->Stage.STAGE_MAX});
    }
    StartTask(CoFade());
}

engine::FrameTask SetupManager::CoFade() {
    engine::Handle<SceneTransitionManager> transition(SceneTransitionManager::Instance());
    if (!transition) co_return;
    engine::Application& app = engine::Engine::Current().App();
    int firstScene = app.HasLaunchOption(kTitleLaunchOption) ? SceneBuildIndex::TitleScene : SceneBuildIndex::InGameScene;
    transition->StartTask(transition->LoadRoutine(firstScene, nullptr));

    engine::Handle<LoadingManager> loading(LoadingManager::Instance());
    if (!loading) co_return;
    loading->SetActive(true);
    loading->UpdateProgress(kGaugeStart);
    while (transition && transition->IsLoading()) {
        loading->UpdateProgress(kGaugeStart + kGaugeShare * transition->LoadProgress());
        co_await engine::WaitNextFrame{};
        if (!loading) co_return;
    }
    loading->UpdateProgress(kGaugeStart + kGaugeShare);
}

}  // namespace game
