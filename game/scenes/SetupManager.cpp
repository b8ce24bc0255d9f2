/*
 * Prepares the game's data and then starts the first real scene. Missing master data ends the
 * start-up with an error on the loading screen, and no scene load is begun; otherwise CoFade has
 * the transition manager load the scene and mirrors its progress on the gauge until the load is
 * over.
 */
#include "game/scenes/SetupManager.h"

#include "engine/engine/Engine.h"
#include "engine/core/Log.h"
#include "game/data/CharacterSkinMasterData.h"
#include "game/data/MasterDataManager.h"
#include "game/data/SavedValueReport.h"
#include "game/ingame/Global.h"
#include "game/scenes/LoadingManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"

#include <fmt/format.h>

namespace game {

void SetupManager::OnBeforeFirstFrame() {
    if (engine::SceneObject* shared = _dontDestroyObject.Get()) engine::Engine::Current().Scenes().KeepAlive(*shared);
    if (const std::optional<std::string> failure = LoadMasterData()) {
        StopWith(*failure);
        return;
    }
    // Once a run, before the first stage reads them.
    if (GlobalParam* param = Global::Param()) {
        SavedValueReport::ReportUnusableValues({.stageMax = param->Stage.STAGE_MAX});
    }
    StartTask(CoFade());
}

std::optional<std::string> SetupManager::LoadMasterData() {
    if (std::optional<std::string> failure = MasterDataManager::TryInitialize()) return failure;
    // The title's skin shop lists the skins; without them it would open empty.
    if (!MasterDataManager::IsLoaded<CharacterSkinMasterData>()) {
        // Handled like a failed read: the returned text becomes the reason in StopWith's message.
        return fmt::format(kMissingSkinsFormat, MasterDataManager::kCsvFolder);
    }
    return std::nullopt;
}

void SetupManager::StopWith(const std::string& reason) {
    const std::string message = fmt::format(kStartFailedFormat, reason);
    engine::Log::Error(message);
    engine::Engine::Current().App().Fail(message);
    if (LoadingManager* loading = LoadingManager::Instance()) loading->ShowError(message);
}

// BootManager asks this too when choosing its read-aheads, so both must get the same answer for
// the same launch options.
int SetupManager::FirstScene(const engine::Application& app) {
    return app.HasLaunchOption(kTitleLaunchOption) ? SceneBuildIndex::TitleScene : SceneBuildIndex::InGameScene;
}

engine::FrameTask SetupManager::CoFade() {
    engine::Handle<SceneTransitionManager> transition(SceneTransitionManager::Instance());
    if (!transition) co_return;
    engine::Application& app = engine::Engine::Current().App();
    // Started on the transition manager rather than on this component, before the loading screen
    // is looked up, so the load does not depend on a gauge being there.
    transition->StartTask(transition->LoadRoutine(FirstScene(app), nullptr));

    engine::Handle<LoadingManager> loading(LoadingManager::Instance());
    if (!loading) co_return;
    loading->SetActive(true);
    // Equals the share BootManager filled, so the bar carries on from there; a value already
    // reached is ignored.
    loading->UpdateProgress(kGaugeStart);
    while (transition && transition->IsLoading()) {
        // Half of the load gives 0.25 + 0.5 * 0.5 = 0.5.
        loading->UpdateProgress(kGaugeStart + kGaugeShare * transition->LoadProgress());
        co_await engine::WaitNextFrame{};
        // The loading screen may have gone during the wait; the gauge updates then end here.
        if (!loading) co_return;
    }
    // Leaves the reported progress at 0.75, not full.
    loading->UpdateProgress(kGaugeStart + kGaugeShare);
}

}  // namespace game
