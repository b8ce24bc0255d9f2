#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "game/ingame/CourseSearch.h"

#include <glm/glm.hpp>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class InGameManager;
class InGameUI;
class CarUserControl;
class CourseLine;
class StartViewController;

// Plays stages as a player would, through the real input path only: it presses the on-screen
// buttons and the steering wheel with queued pointer events (touch the wheel, circle around its
// centre to steer, let go to brake, the gear button to back out when stuck). Call BeforeFrame
// before every frame; it decides the touches the next frame will see. When the game makes no
// progress for kNoProgressSeconds (no screen reached, the car no further along the road) it
// stops and marks the run failed (Application::Fail) with what it waited for and the last error.
class Autopilot {
public:
    struct StageResult {
        int stage = 0;
        bool cleared = false;
        double gameSeconds = 0.0;  // from the start button to the goal or the miss
    };

    static constexpr double kGiveUpSeconds = 120.0;     // of game time in one stage
    static constexpr double kNoProgressSeconds = 60.0;  // of game time without any step forward
    static constexpr const char* kNoProgressFormat = "autoplay made no progress for {0:.0f} s of game time while {1}";
    static constexpr const char* kLastErrorFormat = "{0}; last error: {1}";

    // With a noise seed (not 0) it plays like a less steady player, the same way for the same
    // seed: its steering wanders, and it waits and drives at its own pace in each stage.
    explicit Autopilot(int stagesToPlay, unsigned noiseSeed = 0);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void BeforeFrame(engine::Engine& engine);
    bool Finished() const { return static_cast<int>(m_results.size()) >= m_stagesToPlay || m_gaveUp; }
    bool GaveUp() const { return m_gaveUp; }
    const std::vector<StageResult>& Results() const { return m_results; }
    // Called as each stage ends.
    std::function<void(const StageResult&)> onStageEnd;

    // "stage 3: cleared in 21.4 s"
    static std::string Describe(const StageResult& result);

private:
    enum class Phase { WaitForTitle, Driving, AfterEnd, WaitForReload };
    // Backing out when stuck: shift to reverse, back for a while, shift to drive again.
    enum class ReverseStep { None, ShiftToReverse, BackOut, ShiftToDrive };

    // On the title screen (a run started with it): a glance, then the start button.
    void StartFromTitleScreen(engine::Engine& engine, StartViewController& startView);
    void WaitForTitle(engine::Engine& engine, InGameManager& manager, InGameUI& ui);
    void Drive(engine::Engine& engine, InGameManager& manager, InGameUI& ui);
    void AfterEnd(engine::Engine& engine, InGameUI& ui);
    void EndStage(engine::Engine& engine, bool cleared);
    void SetPhase(engine::Engine& engine, Phase phase);
    void MadeProgress(engine::Engine& engine);
    // Stops with the failure once nothing has moved on for kNoProgressSeconds; true then.
    bool StoppedWithoutProgress(engine::Engine& engine);
    std::string WhatItWaitsFor() const;
    // A test ad on screen is closed with a tap on its close button once that shows; true while
    // an ad covers the game.
    bool CloseTestAd(engine::Engine& engine);

    // One step of a tap: release what is held, press, release. True once the tap is complete.
    bool Tap(engine::Engine& engine, engine::SceneObject* button);
    void HoldWheel(engine::Engine& engine, InGameUI& ui, float desiredAngle);
    void ReleaseWheel(engine::Engine& engine);
    float DesiredSteering(engine::Engine& engine, const CarUserControl& car, float speed);
    float TargetSpeed() const;
    bool Reversing(engine::Engine& engine, InGameUI& ui, float speed);
    // Times how long the car has crawled with the finger on the wheel; true once it counts as stuck.
    bool Stuck(double now, float speed);
    // A new stage's pace and a fresh wander of the steering, when playing with noise.
    void DrawStageNoise();
    float SteeringWander(double now);
    float Uniform(float low, float high);

    int m_stagesToPlay;
    std::vector<StageResult> m_results;
    bool m_gaveUp = false;
    Phase m_phase = Phase::WaitForTitle;
    engine::Handle<InGameManager> m_manager;  // of the stage being played
    struct Parts {
        engine::Handle<InGameManager> manager;
        engine::Handle<InGameUI> ui;
        engine::Handle<CarUserControl> car;
        engine::Handle<CourseLine> course;
        engine::Handle<StartViewController> titleStartView;
    };
    Parts m_parts;  // found once per visit, not looked up every frame
    double m_phaseStart = -1.0;
    double m_titleScreenSince = -1.0;  // game time the title screen was first seen; -1 off it
    double m_stageStart = 0.0;
    int m_stage = 0;
    int m_tapStep = 0;
    bool m_pointerHeld = false;
    float m_fingerDegrees = 90.0f;
    glm::vec3 m_lastCarPosition{0.0f};
    bool m_hasLastPosition = false;
    CourseSearch m_courseSearch;                    // over the points of the course below,
    const CourseLine* m_courseSearched = nullptr;  // taken again each stage
    int m_courseIndex = 0;
    int m_furthestCourseIndex = 0;
    double m_progressAt = -1.0;  // game time of the last step forward; -1 before the first frame
    std::string m_lastError;
    engine::Log::ListenerId m_logListener = 0;
    double m_slowSince = -1.0;
    double m_reverseUntil = -1.0;
    ReverseStep m_reverseStep = ReverseStep::None;
    bool m_noisy = false;
    std::mt19937 m_random;
    float m_titlePause = 0.0f;    // extra seconds on the title screen
    float m_targetSpeed = 11.0f;  // m/s; the steady pace without noise
    float m_wanderDegrees = 0.0f;
    double m_nextWanderAt = 0.0;
};

}  // namespace game
