/*
 * Runs the start-up as one frame task: settings and shared objects first, then read-aheads, a
 * short wait, and the setup scene's load with its progress shown on the loading gauge. Activation
 * is held back until the load reports 0.9, so the gauge has its full share before the scene
 * changes.
 */
#include "game/scenes/BootManager.h"

#include "engine/engine/Engine.h"
#include "game/ingame/InGameManager.h"
#include "game/scenes/LoadingManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SetupManager.h"

namespace game {

engine::FrameTask BootManager::StartRoutine() {
    engine::Engine& engine = engine::Engine::Current();
    engine.App().SetTargetFrameRate(kTargetFrameRate);
    engine.GetInput().SetMultiTouchEnabled(false);
    if (engine::SceneObject* shared = _dontDestroyObject.Get()) engine.Scenes().KeepAlive(*shared);
    // Held as a handle because the task spans frames, so it is tested again before each use.
    engine::Handle<LoadingManager> loading(LoadingManager::Instance());
    ReadAheadStartUp(engine);

    co_await engine::WaitSeconds(kFirstWaitSeconds);

    if (loading) loading->StartLoading();
    auto operation = engine.Scenes().LoadAsync(SceneBuildIndex::SetupScene, engine::LoadSceneMode::Single);
    operation->SetAllowActivation(false);
    while (true) {
        // A load progress of 0.4 puts the gauge's progress at 0.4 * 0.25 = 0.1.
        if (loading) loading->UpdateProgress(operation->Progress() * kGaugeShare);
        if (operation->Progress() >= 0.9f) {
            // At 0.9 the line above gives only 0.225; this completes the share to 0.25.
            if (loading) loading->UpdateProgress(kGaugeShare);
            operation->SetAllowActivation(true);
            co_return;
        }
        co_await engine::WaitNextFrame{};
    }
}

void BootManager::ReadAheadStartUp(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.Scenes();
    scenes.ReadAhead(SceneBuildIndex::SetupScene);
    // Only what this start-up surely loads: a read-ahead is taken by the next load of its scene.
    if (SetupManager::FirstScene(engine.App()) != SceneBuildIndex::InGameScene) return;
    scenes.ReadAhead(SceneBuildIndex::InGameScene);
    scenes.ReadAhead(InGameManager::StageScene(InGameManager::SavedStage()));
}

}  // namespace game
