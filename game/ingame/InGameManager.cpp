/*
 * Builds a stage and then runs it through a state machine whose node callbacks do the work: entry
 * callbacks switch the HUD screen, the camera state and the car's control, and a physics-step
 * callback copies HUD input to the car. OnBeforeFirstFrame has to create the machine before the
 * set-up coroutine runs, because that coroutine begins it without a null test. Set-up fills
 * handles to the HUD, car and camera, which later steps look up again before use. The stage number
 * passes between visits through the save data, so moving on means saving a number and loading the
 * same scene again.
 */
#include "game/ingame/InGameManager.h"

#include "engine/core/Trace.h"
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/ads/StageInterstitial.h"
#include "game/data/StandardSaveData.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/DriveInputSelection.h"
#include "game/ingame/Global.h"
#include "game/ingame/InGameUI.h"
#include "game/ingame/MainCamera.h"
#include "game/scenes/FadeManager.h"
#include "game/scenes/LoadingManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/sound/AudioManager.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr float kErrorFadeInSeconds = 0.5f;
}  // namespace

void InGameManager::Describe(engine::ComponentDescriptor<InGameManager>& d) {
    d.Operation("OnStartButton", &InGameManager::OnStartButton)
        .Operation("OnResultNextButton", &InGameManager::OnResultNextButton)
        .Operation("OnContinueButton", &InGameManager::OnContinueButton)
        .Operation("OnNextButton", &InGameManager::OnNextButton)
        .Operation("OnDebugReloadStage", &InGameManager::OnDebugReloadStage)
        .Operation("OnClickGoResultButton", &InGameManager::OnClickGoResultButton)
        .Operation("OnDebugNextStage", &InGameManager::OnDebugNextStage)
        .Operation("OnDebugPrevStage", &InGameManager::OnDebugPrevStage)
        .Operation("ChangeCamera", &InGameManager::ChangeCamera);
}

MainCamera* InGameManager::GetMainCamera() {
    InGameManager* manager = Instance();
    return manager ? manager->m_mainCamera.Get() : nullptr;
}

InGameUI* InGameManager::GetInGameUI() {
    InGameManager* manager = Instance();
    return manager ? manager->m_inGameUI.Get() : nullptr;
}

void InGameManager::OnBeforeFirstFrame() {
    // The machine exists from here on but has not begun; CoCreateStage begins it once the stage,
    // HUD and car are in place.
    m_fsm = StateMachine<States>::Initialize(*this);
    TraceStateEntries();
    m_fsm->GetStateNode(States::Title).OnEnter.Add([this] { OnEnterTitle(); });
    m_fsm->GetStateNode(States::InGame).OnEnter.Add([this] { OnEnterInGame(); });
    // Hung on the InGame node, so the car is fed input in that state and in no other.
    m_fsm->GetStateNode(States::InGame).OnPhysicsStep.Add([this] { DriveStep(); });
    m_fsm->GetStateNode(States::Result).OnEnter.Add([this] { OnEnterResult(); });
    m_fsm->GetStateNode(States::Miss).OnEnter.Add([this] { OnEnterMiss(); });
}

// First on each node, so the line comes before whatever entering the state sets off.
void InGameManager::TraceStateEntries() {
    for (States state : engine::EnumTraits<States>::values) {
        // The state is captured by value because the callback runs long after this loop has ended.
        auto trace = [state] { engine::Trace::WriteFormat(kTraceStateFormat, engine::EnumName(state)); };
        m_fsm->GetStateNode(state).OnEnter.Add(trace);
    }
}

// ---- set-up ----

int InGameManager::SavedStage() {
    GlobalParam* param = Global::Param();
    // Without a tuning asset there is no upper limit to check against, so the number is taken as
    // LoadStageId gives it.
    return param ? StandardSaveData::LoadStageIdWithin(param->Stage.STAGE_MAX) : StandardSaveData::LoadStageId();
}

void InGameManager::Initialize() { StartTask(InitializeRoutine()); }

engine::FrameTask InGameManager::InitializeRoutine() {
    co_await CoCreateStage();
    if (!IsBegin()) co_return;  // the set-up was abandoned: its error screen stays up
    // Title is entered while the screen is still black, so its HUD screen and camera state are set
    // before the fade reveals them.
    m_fsm->ChangeState(States::Title);
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(true, FadeManager::kBlack, 1.0f);
}

engine::FrameTask InGameManager::CoCreateStage() {
    engine::Engine& engine = engine::Engine::Current();
    // Read once, so the scene path, the HUD caption and any error message all speak of the same
    // stage.
    const int stage = SavedStage();
    std::string stageScene = StageScene(stage);
    std::shared_ptr<engine::SceneLoadOperation> stageLoad =
        engine.Scenes().LoadAsync(stageScene, engine::LoadSceneMode::Additive);
    CreateHud(engine, stage);

    // Windowed runs read the stage on a worker thread, which takes as many frames as the disk needs.
    auto stageLoaded = [stageLoad] { return stageLoad->IsDone(); };
    co_await engine::WaitUntil(stageLoaded);

    // The first failure wins, and an empty string means success. PlaceCar comes last because it
    // searches the loaded stage for the start marker. If stage 3 does not load, the reason is
    // "Scenes/Stage3 cannot be loaded", which AbandonSetUp extends to "Stage 3 cannot be set up:
    // Scenes/Stage3 cannot be loaded".
    std::string failure = stageLoad->Failed() ? fmt::format(kNotLoadedFormat, stageScene)
                          : !m_inGameUI       ? fmt::format(kNotMadeFormat, kHudTemplate)
                                              : PlaceCar(engine);
    if (!failure.empty()) {
        // Leaving here skips Begin, and that is how InitializeRoutine learns that the set-up was
        // abandoned.
        co_await AbandonSetUp(stage, failure);
        co_return;
    }
    FollowCar(engine);

    // Kept as a handle because it is tested again after a frame has passed, when the object may be
    // gone.
    engine::Handle<LoadingManager> loading(LoadingManager::Instance());
    if (loading) {
        loading->EndLoading();
        loading->UpdateProgress(1.0f);
    }
    co_await engine::WaitNextFrame{};
    if (loading) loading->SetActive(false);
    // Comes last, so IsBegin and IsInGame stay false for the whole set-up.
    m_fsm->Begin();
}

void InGameManager::CreateHud(engine::Engine& engine, int stage) {
    engine::SceneObject* hud = engine.Instantiate(kHudTemplate);
    // A template that cannot be made and one without the component both leave the handle empty;
    // CoCreateStage reports either case after the stage has loaded.
    m_inGameUI = engine::Handle<InGameUI>(hud ? hud->GetComponent<InGameUI>() : nullptr);
    if (InGameUI* ui = m_inGameUI.Get()) ui->SetStage(stage);
}

std::string InGameManager::PlaceCar(engine::Engine& engine) {
    engine::SceneObject* start = engine.Scenes().FindWithTag(kStartTag);
    if (start == nullptr) return fmt::format(kNotFoundFormat, kStartTag);
    engine::SceneObject* car = engine.Instantiate(kCarTemplate, start);
    m_controller = engine::Handle<CarUserControl>(car ? car->GetComponent<CarUserControl>() : nullptr);
    CarUserControl* controller = m_controller.Get();
    if (controller == nullptr) return fmt::format(kNotMadeFormat, kCarTemplate);
    // The car was created under the start marker, so a zero offset and the identity rotation
    // (glm::quat takes w first) put it exactly at the marker's place and heading.
    car->Node().SetLocalPosition(glm::vec3(0.0f));
    car->Node().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    controller->SetEnabled(false);  // no input reaches the car until InGame
    return {};
}

// Call this only after PlaceCar has returned an empty string: the controller handle is
// dereferenced without a test. A missing camera is tolerated, and the stage then runs without a
// follow target.
void InGameManager::FollowCar(engine::Engine& engine) {
    engine::Camera* camera = engine::Camera::Main();
    m_mainCamera = engine::Handle<MainCamera>(camera ? camera->Owner().GetComponent<MainCamera>() : nullptr);
    if (MainCamera* mainCamera = m_mainCamera.Get()) mainCamera->SetTarget(&m_controller->Owner().Node());
    // The remainder keeps the seed within 0 to 999; a clock value of 1234567 seeds with 567.
    engine.GetRandom().Seed(static_cast<std::uint32_t>(engine.GetPlatform().LocalTimeMilliseconds() % 1000));
    if (MainCamera* mainCamera = m_mainCamera.Get()) mainCamera->SetType(0);
}

engine::FrameTask InGameManager::AbandonSetUp(int stage, std::string reason) {
    std::string message = fmt::format(kSetUpFailedFormat, stage, reason);
    engine::Log::Error(message);
    engine::Engine::Current().App().Fail(message);
    // The HUD would show all its screens at once over a stage without a car.
    if (InGameUI* ui = m_inGameUI.Get()) ui->Owner().SetActive(false);
    if (LoadingManager* loading = LoadingManager::Instance()) loading->ShowError(message);
    // After a reload the black fade lies over the loading screen: clear it so the error can be read.
    engine::Handle<FadeManager> fade(FadeManager::Instance());
    // With no fade showing, nothing is awaited and the routine ends here.
    if (fade && fade->IsShown()) co_await fade->PlayFadeAnimationTask(true, FadeManager::kBlack, kErrorFadeInSeconds);
}

// ---- states ----

void InGameManager::OnEnterTitle() {
    if (InGameUI* ui = m_inGameUI.Get()) ui->SetType(InGameUI::Type::Title, true);
    if (MainCamera* camera = m_mainCamera.Get()) camera->ChangeState(MainCamera::States::Title);
}

void InGameManager::OnEnterInGame() {
    // Undoes the disabling done in PlaceCar, handing the car to the player.
    if (CarUserControl* controller = m_controller.Get()) controller->SetEnabled(true);
    if (InGameUI* ui = m_inGameUI.Get()) ui->SetType(InGameUI::Type::HUD, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGameSe(kStartGoalClip, kStartGoalVolume);
}

void InGameManager::OnEnterResult() {
    if (InGameUI* ui = m_inGameUI.Get()) ui->SetType(InGameUI::Type::Finish, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGameSe(kStartGoalClip, kStartGoalVolume);
    // DriveStep stops once InGame is left, but nothing clears the inputs it wrote last, so the
    // controller has to be disabled as well.
    if (CarUserControl* controller = m_controller.Get()) controller->SetEnabled(false);
    if (MainCamera* camera = m_mainCamera.Get()) {
        camera->Goal();
        camera->ChangeState(MainCamera::States::Result);
    }
}

void InGameManager::OnEnterMiss() {
    // Needed for the same reason as in OnEnterResult: the last accelerator and steering values are
    // still stored in the controller.
    if (CarUserControl* controller = m_controller.Get()) controller->SetEnabled(false);
    if (InGameUI* ui = m_inGameUI.Get()) ui->SetType(InGameUI::Type::Miss, true);
    if (MainCamera* camera = m_mainCamera.Get()) camera->ChangeState(MainCamera::States::Miss);
}

void InGameManager::DriveStep() {
    InGameUI* ui = m_inGameUI.Get();
    CarUserControl* controller = m_controller.Get();
    GlobalParam* param = Global::Param();
    // If any of the three is missing, the step is skipped whole and the controller keeps its
    // previous inputs.
    if (ui == nullptr || controller == nullptr || param == nullptr) return;
    // Passed on without clamping: a wheel angle of -150 degrees arrives as 1.25.
    controller->Handle = ui->HandleValue();
    DriveInput input = SelectDriveInput(ui->IsAccel(), ui->FirstAccelCounter(), ui->CurrentGear(), param->Drive);
    controller->Accel = input.Accel;
    controller->FootBrake = input.FootBrake;
    controller->HandBrake = input.HandBrake;
}

// ---- operations ----

void InGameManager::OnStartButton() {
    // Before OnBeforeFirstFrame there is no machine, and the request is dropped; Goal and Miss do
    // the same.
    if (m_fsm) m_fsm->ChangeState(States::InGame);
}

void InGameManager::Goal() {
    if (m_fsm) m_fsm->ChangeState(States::Result);
}

void InGameManager::Miss() {
    if (m_fsm) m_fsm->ChangeState(States::Miss);
}

void InGameManager::ChangeCamera(int a_type) {
    if (MainCamera* camera = m_mainCamera.Get()) camera->SetType(a_type);
}

void InGameManager::OnResultNextButton() { StartTask(CoResultNextButton()); }
void InGameManager::OnContinueButton() { StartTask(CoContinue()); }
void InGameManager::OnNextButton() { StartTask(CoNext()); }
void InGameManager::OnClickGoResultButton() { StartTask(TransitionResultRoutine()); }

void InGameManager::OnDebugReloadStage() {
    // The flag is never cleared here, so a second press during the one-second fade cannot start a
    // second reload.
    if (m_isReloading) return;
    m_isReloading = true;
    StartTask(CoReloadButton());
}

void InGameManager::OnDebugNextStage() { StepStage(&NextStage); }
void InGameManager::OnDebugPrevStage() { StepStage(&PreviousStage); }

// Changes the saved number and the caption but not the stage already built, which stays until the
// scene is loaded again. With a STAGE_MAX of 100000, stepping forward from 100000 saves 1 and
// stepping back from 1 saves 100000.
void InGameManager::StepStage(int (*step)(int, int)) {
    GlobalParam* param = Global::Param();
    if (param == nullptr) return;
    const int stageMax = param->Stage.STAGE_MAX;
    int stage = step(StandardSaveData::LoadStageIdWithin(stageMax), stageMax);
    StandardSaveData::SaveStageId(stage);
    if (InGameUI* ui = m_inGameUI.Get()) ui->SetStage(stage);
}

// ---- leaving ----

engine::FrameTask InGameManager::FadeOut(float sec) {
    // Without a FadeManager this ends at once, and the callers go straight on to their next step.
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(false, FadeManager::kBlack, sec);
}

void InGameManager::Reload() {
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        transition->Load(SceneBuildIndex::InGameScene, nullptr);
    }
}

engine::FrameTask InGameManager::CoResultNextButton() {
    // An interstitial between stages, when the build asks for one; otherwise this ends at once.
    if (StageInterstitial* breaks = StageInterstitial::Find()) co_await breaks->StageClearedRoutine();
    co_await FadeOut(0.5f);
    // Read after the fade: the saved value at this moment decides the next stage.
    GlobalParam* param = Global::Param();
    if (param == nullptr) co_return;
    const int stageMax = param->Stage.STAGE_MAX;
    // Has to be saved before Reload, since the next visit picks its stage from the stored number.
    StandardSaveData::SaveStageId(NextStage(StandardSaveData::LoadStageIdWithin(stageMax), stageMax));
    Reload();
}

// Leaves the saved number alone, so the reload plays the same stage again.
engine::FrameTask InGameManager::CoContinue() {
    co_await FadeOut(0.5f);
    Reload();
}

engine::FrameTask InGameManager::CoNext() {
    co_await FadeOut(1.0f);
    Reload();
}

engine::FrameTask InGameManager::CoReloadButton() {
    co_await FadeOut(1.0f);
    Reload();
}

// Loads the same scene as Reload but hands it a result argument instead of null. The music is
// stopped after the fade, so it plays on until the screen is black.
engine::FrameTask InGameManager::TransitionResultRoutine() {
    co_await FadeOut(1.0f);
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBgm();
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        transition->Load(SceneBuildIndex::InGameScene, std::make_shared<ResultSceneArgument>());
    }
}

}  // namespace game
