/*
 * Sets the title screen up and switches between its two views. Initialize starts the music and a
 * routine that first makes sure default save data exists, then reads it to fill the screen, and
 * finally fades in. After that the views reach this class through its singleton instance, as the
 * start view does to call ChangeView.
 */
#include "game/title/TitleManager.h"

#include <fmt/format.h>

#include "engine/engine/Engine.h"
#include "game/data/CharacterSkinSaveData.h"
#include "game/data/StandardSaveData.h"
#include "game/framework/SceneObjectExtensions.h"
#include "game/scenes/FadeManager.h"
#include "game/scenes/LoadingManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/sound/AudioManager.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/StartViewController.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 1.0f;
}  // namespace

void TitleManager::Initialize() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBgm(kBgmName, true, 0.0f, 1.0f);
    StartTask(InitializeRoutine());
}

engine::FrameTask TitleManager::InitializeRoutine() {
    // The defaults come first because the steps below read the points and the stage id from the
    // save data.
    CheckUserData();
    UpdatePointCount();
    CreateStage();
    if (StartViewController* start = _startViewController.Get()) start->Initialize();
    if (SkinSelectViewController* skins = _skinSelectViewController.Get()) skins->Initialize();
    // This has to precede the awaited fade, or the loading screen would stay up while the title
    // fades in.
    HideLoadingScreen();
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(true, FadeManager::kBlack, kFadeSeconds);
}

void TitleManager::HideLoadingScreen() {
    if (LoadingManager* loading = LoadingManager::Instance()) {
        loading->EndLoading();
        loading->UpdateProgress(1.0f);
        loading->SetActive(false);
    }
}

void TitleManager::CheckUserData() {
    StandardSaveData::AddDefaultData();
    // A failure here is only logged, so the title still opens.
    if (auto error = CharacterSkinSaveData::AddDefaultData()) engine::Log::Error(error->message);
}

void TitleManager::UpdatePointCount() {
    if (engine::TextLabel* label = _pointText.Get()) label->SetText(std::to_string(StandardSaveData::LoadPoint()));
}

// Both views are set on each call, so asking for the view already shown leaves the same state.
void TitleManager::ChangeView(TitleViewType viewType) {
    if (StartViewController* start = _startViewController.Get()) {
        SceneObjectExtensions::SetActive(*start, viewType == TitleViewType::Start);
    }
    if (SkinSelectViewController* skins = _skinSelectViewController.Get()) {
        SceneObjectExtensions::SetActive(*skins, viewType == TitleViewType::Skin);
    }
}

// The id is padded to at least three digits: 7 gives "Stage/Stage_007" and 1234 gives
// "Stage/Stage_1234".
std::string TitleManager::StagePreviewPath(int stageId) { return fmt::format(kStagePathFormat, stageId); }

void TitleManager::CreateStage() {
    std::string path = StagePreviewPath(StandardSaveData::LoadStageId());
    engine::Engine::Current().Instantiate(path, _stageRoot.Get());
}

engine::FrameTask TitleManager::TransitionInGameRoutine() {
    // The first argument is false to cover the screen, where InitializeRoutine passes true to
    // uncover it. The load waits for the fade to end.
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(false, FadeManager::kBlack, kFadeSeconds);
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        transition->Load(SceneBuildIndex::InGameScene, nullptr);
    }
}

}  // namespace game
