#include "game/title/ResultManager.h"

#include "game/scenes/FadeManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"

namespace game {

namespace {
const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);
constexpr float kFadeSeconds = 1.0f;
}  // namespace

void ResultManager::Initialize(SceneArgument /*sceneArg*/) { StartTask(InitializeRoutine()); }

engine::FrameTask ResultManager::InitializeRoutine() {
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(true, kBlack, kFadeSeconds);
}

void ResultManager::OnClickGoTitleButton() { StartTask(TransitionTitle()); }

engine::FrameTask ResultManager::TransitionTitle() {
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(false, kBlack, kFadeSeconds);
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        transition->StartTask(transition->LoadRoutine(SceneBuildIndex::InGameScene, nullptr));
    }
}

}  // namespace game
