#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"
#include "engine/tasks/FrameTask.h"
#include "game/framework/SingletonComponent.h"
#include "game/framework/StateMachine.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class CarUserControl;
class InGameUI;
class MainCamera;

// Runs one visit of the in-game scene: builds the stage of the saved stage number, creates the
// HUD and the car, then moves through Title, InGame, Result and Miss. Every way out fades to
// black and loads the in-game scene again.
class InGameManager : public SingletonComponent<InGameManager> {
public:
    enum class States { Title, InGame, Result, Miss };

    static constexpr const char* kStageScenePrefix = "Scenes/Stage";
    static constexpr const char* kHudTemplate = "InGameUICanvas";
    static constexpr const char* kCarTemplate = "PlayerCar";
    static constexpr const char* kStartTag = "PlayerStart";
    static constexpr const char* kStartGoalClip = "Ostrim_StartGoal";
    static constexpr float kStartGoalVolume = 0.6f;
    // An abandoned set-up: logged, shown on the loading screen, and the run marked as failed.
    static constexpr const char* kSetUpFailedFormat = "Stage {0} cannot be set up: {1}";
    static constexpr const char* kNotLoadedFormat = "{0} cannot be loaded";
    static constexpr const char* kNotFoundFormat = "{0} is not found";
    static constexpr const char* kNotMadeFormat = "{0} cannot be made";
    static constexpr const char* kTraceStateFormat = "state {0}";

    static void Describe(engine::ComponentDescriptor<InGameManager>& d);

    // The follow camera and the HUD of the live flow controller (nullptr, with the singleton's
    // error, when there is none).
    static MainCamera* GetMainCamera();
    static InGameUI* GetInGameUI();

    bool IsInGame() const { return m_fsm && m_fsm->IsBegin() && m_fsm->CurrentState() == States::InGame; }
    bool IsReloading() const { return m_isReloading; }
    States CurrentState() const { return m_fsm ? m_fsm->CurrentState() : States::Title; }
    bool IsBegin() const { return m_fsm && m_fsm->IsBegin(); }
    // The flow's state machine (tools and tests attach observers to its nodes).
    StateMachine<States>* Fsm() { return m_fsm.get(); }

    void OnBeforeFirstFrame() override;

    void Initialize();
    void OnStartButton();
    void Goal();
    void Miss();
    void ChangeCamera(int a_type);
    void OnResultNextButton();
    void OnContinueButton();
    void OnNextButton();
    void OnDebugReloadStage();
    void OnClickGoResultButton();
    void OnDebugNextStage();
    void OnDebugPrevStage();

    engine::FrameTask InitializeRoutine();
    engine::FrameTask CoCreateStage();
    engine::FrameTask CoResultNextButton();
    engine::FrameTask CoContinue();
    engine::FrameTask CoNext();
    engine::FrameTask CoReloadButton();
    engine::FrameTask TransitionResultRoutine();

    // The saved stage this visit plays: one outside 1..STAGE_MAX (reported at start-up) plays as 1
    // and stays stored until a clear saves the stage after it.
    static int SavedStage();
    // The scene path of a stage ("Scenes/Stage3").
    static std::string StageScene(int stage) { return kStageScenePrefix + std::to_string(stage); }
    // The stage after or before n, wrapping within 1..STAGE_MAX.
    static int NextStage(int n, int stageMax) { return n + 1 > stageMax ? 1 : n + 1; }
    static int PreviousStage(int n, int stageMax) { return n - 1 <= 0 ? stageMax : n - 1; }

private:
    void CreateHud(engine::Engine& engine, int stage);
    // Puts a new car on the start marker; the reason the set-up cannot go on, or empty.
    std::string PlaceCar(engine::Engine& engine);
    void FollowCar(engine::Engine& engine);
    // Keeps the screen covered by the loading screen showing the error, and marks the run failed.
    engine::FrameTask AbandonSetUp(int stage, std::string reason);
    void OnEnterTitle();
    void OnEnterInGame();
    void OnEnterResult();
    void OnEnterMiss();
    void DriveStep();
    void TraceStateEntries();
    // Fades out to black over sec seconds and waits for it.
    engine::FrameTask FadeOut(float sec);
    void Reload();
    void StepStage(int (*step)(int, int));

    std::unique_ptr<StateMachine<States>> m_fsm;
    engine::Handle<MainCamera> m_mainCamera;
    engine::Handle<InGameUI> m_inGameUI;
    engine::Handle<CarUserControl> m_controller;
    bool m_isReloading = false;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::InGameManager::States> {
    using S = game::InGameManager::States;
    static constexpr std::array values{S::Title, S::InGame, S::Result, S::Miss};
    static constexpr std::array<std::string_view, 4> names{"Title", "InGame", "Result", "Miss"};
};
