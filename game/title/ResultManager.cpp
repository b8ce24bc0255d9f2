/*
 * Runs the result scene's fades as coroutines, started by Initialize and by the button. Leaving
 * waits for the fade-out to finish before the next scene's load begins; without a fade manager the
 * load starts at once.
 */
#include "game/title/ResultManager.h"

#include "game/scenes/FadeManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 1.0f;
}  // namespace

void ResultManager::Initialize(SceneArgument /*sceneArg*/) { StartTask(InitializeRoutine()); }

engine::FrameTask ResultManager::InitializeRoutine() {
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(true, FadeManager::kBlack, kFadeSeconds);
}

void ResultManager::OnClickGoTitleButton() { StartTask(TransitionTitle()); }

engine::FrameTask ResultManager::TransitionTitle() {
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(false, FadeManager::kBlack, kFadeSeconds);
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        // The load runs as the transition manager's task, so it is not tied to this scene's
        // component.
        transition->StartTask(transition->LoadRoutine(SceneBuildIndex::InGameScene, nullptr));
    }
}

}  // namespace game
