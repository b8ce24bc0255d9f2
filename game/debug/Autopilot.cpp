/*
 * Drives the game from outside, one decision per frame, by queueing pointer events. BeforeFrame
 * first checks for the end of the run, a stall and an ad, then finds the scene's parts and runs
 * the current phase: wait for the title, drive, leave the end screen, wait for the reload, and
 * round again. Driving turns the car's position and the course points into a wheel angle, unless
 * the car is stuck and has to back out. Taps and the wheel share one pointer, so m_pointerHeld and
 * m_tapStep carry its state from frame to frame.
 */
#include "game/debug/Autopilot.h"

#include "engine/engine/Engine.h"
#include "engine/platform/ads/AdAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/CourseLine.h"
#include "game/ingame/CourseSearch.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/InGameUI.h"
#include "game/title/StartViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTitlePauseSeconds = 1.2f;   // the fade-in, then a player's glance
constexpr float kEndPauseSeconds = 1.0f;     // looking at the finish or miss screen
constexpr float kFingerRadiusShare = 0.3f;   // of the wheel image's size, from its centre
// A quarter circle at most per frame keeps the direction of the turn clear: from two finger
// positions alone, 270 degrees one way looks the same as 90 the other way.
constexpr float kMaxFingerStepDegrees = 90.0f;
constexpr float kMaxSteerDegrees = 32.0f;    // the car's full lock, as the autopilot assumes it
constexpr float kStuckSpeed = 0.4f;          // m/s
constexpr float kStuckSeconds = 1.0f;
constexpr float kReverseSeconds = 1.4f;
// A less steady player: off by up to this much in its aim, renewed every so often, and at a
// pace of its own (speed and a longer glance at the title) in each stage.
constexpr float kWanderDegrees = 12.0f;
constexpr float kWanderMinSeconds = 0.3f;
constexpr float kWanderMaxSeconds = 0.9f;
constexpr float kNoisySpeedMin = 9.0f;
constexpr float kNoisySpeedMax = 14.0f;
constexpr float kNoisyTitlePauseMax = 1.5f;
constexpr double kStuckGraceSeconds = 2.0;   // after the start button, before "stuck" can be judged
// Buttons are found by these object names, so renaming one in a scene stops the autopilot there.
// The start button's name serves both the title scene and the in-game UI.
constexpr const char* kStartButton = "StartButton";
constexpr const char* kGearButton = "GearButton";
constexpr const char* kNextButton = "NextButton";
constexpr const char* kRetryButton = "RetryButton";

// Two opposite corners average to the middle whatever the pivot or rotation. An object without a
// LayoutRect falls back to x and y of its node position.
glm::vec2 ScreenCentre(const engine::SceneObject& object) {
    if (auto* rect = object.GetComponent<engine::LayoutRect>()) {
        auto corners = rect->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    return glm::vec2(object.Node().Position());
}

// Searches depth first, the root included, and returns the first active object of that name, or
// null. An inactive namesake is passed over, so a hidden button is not tapped.
engine::SceneObject* FindButton(engine::SceneObject& root, const char* name) {
    std::function<engine::SceneObject*(engine::SceneObject&)> search = [&](engine::SceneObject& object) {
        if (object.Name() == name && object.ActiveInHierarchy()) return &object;
        for (const auto& child : object.Children()) {
            if (engine::SceneObject* found = search(*child)) return found;
        }
        // The cast gives this return the same type as the others, which a lambda without a
        // declared return type needs.
        return static_cast<engine::SceneObject*>(nullptr);
    };
    return search(root);
}

engine::SceneObject* FindButton(InGameUI& ui, const char* name) { return FindButton(ui.Owner(), name); }

// A part of the visit, found once and held while it stays in play (alive, active, not on its
// way out); found again after a reload.
template <typename T>
T* Held(engine::Engine& engine, engine::Handle<T>& held) {
    T* part = held.Get();
    // Pending destruction is checked on both the component and its owner, since either may be on
    // its way out while the handle still resolves.
    bool inPlay = part != nullptr && !part->IsDestroyPending() && !part->Owner().IsDestroyPending() &&
                  part->Owner().ActiveInHierarchy();
    if (!inPlay) {
        part = engine.Scenes().FindFirst<T>();
        held = engine::Handle<T>(part);
    }
    return part;
}

// Height is ignored. From (0,0,1) to (1,0,0) the cross term is 1 and the dot term 0, which gives
// +90 degrees.
float SignedYawDegrees(glm::vec3 from, glm::vec3 to) {
    // Positive when `to` lies to the right of `from` (+X of a +Z heading).
    float cross = from.z * to.x - from.x * to.z;
    float dot = from.x * to.x + from.z * to.z;
    return glm::degrees(std::atan2(cross, dot));
}

}  // namespace

// The listener captures this, which is why the destructor unsubscribes it and copying is deleted.
// It keeps just the latest error, for the failure text.
Autopilot::Autopilot(int stagesToPlay, unsigned noiseSeed)
    : m_stagesToPlay(stagesToPlay),
      m_logListener(engine::Log::Subscribe([this](const engine::LogMessage& message) {
          if (message.kind == engine::LogKind::Error || message.kind == engine::LogKind::Exception) {
              m_lastError = message.text;
          }
      })),
      m_noisy(noiseSeed != 0),
      m_random(noiseSeed) {
    // The first stage needs its pace and title pause before any frame runs; later stages draw
    // theirs in AfterEnd.
    DrawStageNoise();
}

Autopilot::~Autopilot() { engine::Log::Unsubscribe(m_logListener); }

std::string Autopilot::Describe(const StageResult& result) {
    return fmt::format("stage {}: {} in {:.1f} s", result.stage, result.cleared ? "cleared" : "missed",
                       result.gameSeconds);
}

void Autopilot::BeforeFrame(engine::Engine& engine) {
    // The stall check comes before the ad check, so an ad that never closes still ends the run.
    if (Finished() || StoppedWithoutProgress(engine)) return;
    if (CloseTestAd(engine)) return;
    auto* manager = Held(engine, m_parts.manager);
    auto* ui = Held(engine, m_parts.ui);
    if (manager == nullptr || ui == nullptr) {
        if (auto* startView = Held(engine, m_parts.titleStartView)) StartFromTitleScreen(engine, *startView);
        return;  // still booting or reloading, or on the title screen
    }
    m_titleScreenSince = -1.0;
    switch (m_phase) {
        case Phase::WaitForReload:
            // The old scene can stay in play for some frames after the button. Only a manager
            // other than the one played shows that the new visit is there.
            if (manager == m_manager.Get()) return;
            SetPhase(engine, Phase::WaitForTitle);
            // A negative start makes WaitForTitle begin its pause afresh in this same frame.
            m_phaseStart = -1.0;
            [[fallthrough]];
        case Phase::WaitForTitle: WaitForTitle(engine, *manager, *ui); break;
        case Phase::Driving: Drive(engine, *manager, *ui); break;
        case Phase::AfterEnd: AfterEnd(engine, *ui); break;
    }
}

bool Autopilot::CloseTestAd(engine::Engine& engine) {
    engine::AdAgent* agent = engine.System<engine::AdAgent>();
    if (agent == nullptr || !agent->IsShowingAd()) return false;
    if (agent->Overlay().IsCloseButtonReady()) Tap(engine, agent->Overlay().CloseButton());
    // True even before the close button is ready, so that nothing under the ad gets touched
    // meanwhile.
    return true;
}

void Autopilot::StartFromTitleScreen(engine::Engine& engine, StartViewController& startView) {
    double now = engine.Clock().Time();
    if (m_titleScreenSince < 0.0) m_titleScreenSince = now;
    if (now - m_titleScreenSince < kTitlePauseSeconds + m_titlePause) return;
    // A tap takes several frames, and the elapsed pause lets each following frame continue it.
    if (Tap(engine, FindButton(startView.Owner(), kStartButton))) MadeProgress(engine);
}

// The pause counts from the first frame that shows the title state, not from the scene's load.
// Everything below the tap runs once, in the frame the tap completes, and clears what the previous
// stage left behind.
void Autopilot::WaitForTitle(engine::Engine& engine, InGameManager& manager, InGameUI& ui) {
    if (!manager.IsBegin() || manager.CurrentState() != InGameManager::States::Title) return;
    double now = engine.Clock().Time();
    if (m_phaseStart < 0.0) m_phaseStart = now;
    if (now - m_phaseStart < kTitlePauseSeconds + m_titlePause) return;
    if (!Tap(engine, FindButton(ui, kStartButton))) return;
    // Remembered for WaitForReload, which compares against it.
    m_manager = engine::Handle<InGameManager>(&manager);
    m_stage = InGameManager::SavedStage();
    m_stageStart = now;
    SetPhase(engine, Phase::Driving);
    m_hasLastPosition = false;
    m_courseIndex = m_furthestCourseIndex = 0;
    // Forces DesiredSteering to rebuild its search even if the new course happens to lie at the
    // old one's address.
    m_courseSearched = nullptr;
    m_slowSince = m_reverseUntil = -1.0;
    m_reverseStep = ReverseStep::None;
}

// The end states are looked at before the time limit, so a goal reached in the last moment still
// counts as cleared. Speed is measured from how far the car moved since the last frame, and is 0
// in the first one.
void Autopilot::Drive(engine::Engine& engine, InGameManager& manager, InGameUI& ui) {
    double now = engine.Clock().Time();
    if (manager.CurrentState() == InGameManager::States::Result) return EndStage(engine, true);
    if (manager.CurrentState() == InGameManager::States::Miss) return EndStage(engine, false);
    if (manager.CurrentState() != InGameManager::States::InGame) return;
    if (now - m_stageStart > kGiveUpSeconds) {
        // Set before EndStage, so Finished is already true when onStageEnd runs.
        m_gaveUp = true;
        EndStage(engine, false);
        return;
    }
    auto* car = Held(engine, m_parts.car);
    if (car == nullptr) return;
    glm::vec3 position = car->Node().Position();
    // The lower bound avoids a division by zero when the clock stands still.
    float frameSeconds = std::max(engine.Clock().DeltaTime(), 1e-4f);
    float speed = m_hasLastPosition ? glm::length(position - m_lastCarPosition) / frameSeconds : 0.0f;
    m_lastCarPosition = position;
    m_hasLastPosition = true;

    if (Reversing(engine, ui, speed)) return;
    float steering = DesiredSteering(engine, *car, speed);
    // The margin of 1.5 keeps the brake from flickering around the target: at a pace of 11 the
    // wheel is let go above 12.5.
    if (speed > TargetSpeed() + 1.5f) {
        ReleaseWheel(engine);  // the brake set; the wheel springs back meanwhile
        return;
    }
    // Steering to the right is positive here but a negative angle on the wheel, hence the minus
    // sign.
    HoldWheel(engine, ui, -InGameUI::kFullLockDegrees * steering);
}

float Autopilot::DesiredSteering(engine::Engine& engine, const CarUserControl& car, float speed) {
    auto* course = Held(engine, m_parts.course);
    if (course == nullptr || course->Points().empty()) return 0.0f;
    if (course != m_courseSearched) {
        m_courseSearch = CourseSearch(course->Points());
        m_courseSearched = course;
    }
    const auto& points = m_courseSearch.Points();
    glm::vec3 position = car.Node().Position();
    // The search starts from the last index found, which ties the result to the stretch the car is
    // on.
    m_courseIndex = m_courseSearch.NearestIndex(position, m_courseIndex);
    // Only a new furthest point counts as progress, so driving back and forth does not hold off
    // the stall check.
    if (m_courseIndex > m_furthestCourseIndex) {
        m_furthestCourseIndex = m_courseIndex;
        MadeProgress(engine);
    }
    // Looks further ahead when faster: 5 m at a standstill, 9.5 m at 11 m/s and 12 m from 16 m/s
    // up.
    float lookahead = std::clamp(4.0f + 0.5f * speed, 5.0f, 12.0f);
    // Walks on from the nearest point to the first one at least the lookahead away, or to the last
    // point near the end of the course.
    std::size_t target = static_cast<std::size_t>(m_courseIndex);
    while (target + 1 < points.size() && glm::length(points[target] - position) < lookahead) ++target;
    glm::vec3 forward = car.Node().Forward();
    float error = SignedYawDegrees(forward, points[target] - position) + SteeringWander(engine.Clock().Time());
    // An error of 16 degrees gives 0.65 of full lock; from about 25 degrees the result stays at 1.
    return std::clamp(error / kMaxSteerDegrees * 1.3f, -1.0f, 1.0f);
}

float Autopilot::TargetSpeed() const { return m_targetSpeed; }

float Autopilot::Uniform(float low, float high) {
    // From the generator's raw output, which is the same on every platform (the standard
    // distributions are not).
    return low + (high - low) * static_cast<float>(static_cast<double>(m_random()) / 4294967296.0);
}

// The order of the draws is part of what a seed reproduces; adding or swapping one changes every
// later value.
void Autopilot::DrawStageNoise() {
    if (!m_noisy) return;
    m_targetSpeed = Uniform(kNoisySpeedMin, kNoisySpeedMax);
    m_titlePause = Uniform(0.0f, kNoisyTitlePauseMax);
    // Makes the next SteeringWander call draw a new aim at once.
    m_nextWanderAt = 0.0;
}

float Autopilot::SteeringWander(double now) {
    if (!m_noisy) return 0.0f;
    if (now >= m_nextWanderAt) {
        m_wanderDegrees = Uniform(-kWanderDegrees, kWanderDegrees);
        m_nextWanderAt = now + Uniform(kWanderMinSeconds, kWanderMaxSeconds);
    }
    return m_wanderDegrees;
}

// True means the manoeuvre owns the pointer this frame and Drive must not steer. Once begun it
// runs through all its steps, whatever the speed.
bool Autopilot::Reversing(engine::Engine& engine, InGameUI& ui, float speed) {
    double now = engine.Clock().Time();
    if (m_reverseStep == ReverseStep::None && !Stuck(now, speed)) return false;
    switch (m_reverseStep) {
        case ReverseStep::None:
            m_reverseStep = ReverseStep::ShiftToReverse;
            [[fallthrough]];
        case ReverseStep::ShiftToReverse:
            // With a finger on the wheel this takes three frames: let go, press, release. The
            // reversing time starts when the shift is done.
            if (Tap(engine, FindButton(ui, kGearButton))) {
                m_reverseStep = ReverseStep::BackOut;
                m_reverseUntil = now + kReverseSeconds;
            }
            return true;
        case ReverseStep::BackOut:
            if (now < m_reverseUntil) {
                // Backs out with the wheel straight; holding it is also what keeps the car from
                // braking.
                HoldWheel(engine, ui, 0.0f);
                return true;
            }
            m_reverseStep = ReverseStep::ShiftToDrive;
            return true;
        case ReverseStep::ShiftToDrive:
            if (Tap(engine, FindButton(ui, kGearButton))) {
                m_reverseStep = ReverseStep::None;
                // The car starts from rest again, so it gets a full new second before it can count
                // as stuck.
                m_slowSince = -1.0;
            }
            return true;
    }
    return true;
}

// One faster frame, or one with the wheel released, restarts the timing. Slow from 10.0 s on, the
// car is stuck at 11.0 s. Braking lets go of the wheel and so never counts.
bool Autopilot::Stuck(double now, float speed) {
    bool slow = m_pointerHeld && speed < kStuckSpeed && now - m_stageStart > kStuckGraceSeconds;
    if (!slow) {
        m_slowSince = -1.0;
        return false;
    }
    if (m_slowSince < 0.0) m_slowSince = now;
    return now - m_slowSince >= kStuckSeconds;
}

void Autopilot::EndStage(engine::Engine& engine, bool cleared) {
    ReleaseWheel(engine);
    StageResult result{m_stage, cleared, engine.Clock().Time() - m_stageStart};
    // Stored before the callback, so Results and Finished already include this stage there.
    m_results.push_back(result);
    if (onStageEnd) onStageEnd(result);
    SetPhase(engine, Phase::AfterEnd);
    m_phaseStart = engine.Clock().Time();
    m_tapStep = 0;
}

void Autopilot::AfterEnd(engine::Engine& engine, InGameUI& ui) {
    if (Finished()) return;
    if (engine.Clock().Time() - m_phaseStart < kEndPauseSeconds) return;
    bool cleared = !m_results.empty() && m_results.back().cleared;
    // After the last stage Finished stops BeforeFrame earlier, so the final end screen stays up
    // with neither button pressed.
    if (!Tap(engine, FindButton(ui, cleared ? kNextButton : kRetryButton))) return;
    SetPhase(engine, Phase::WaitForReload);
    DrawStageNoise();
}

void Autopilot::SetPhase(engine::Engine& engine, Phase phase) {
    m_phase = phase;
    MadeProgress(engine);
}

void Autopilot::MadeProgress(engine::Engine& engine) { m_progressAt = engine.Clock().Time(); }

bool Autopilot::StoppedWithoutProgress(engine::Engine& engine) {
    // The count starts at the first frame, as the game clock may already be well past zero by
    // then.
    if (m_progressAt < 0.0) MadeProgress(engine);
    if (engine.Clock().Time() - m_progressAt < kNoProgressSeconds) return false;
    std::string reason = fmt::format(kNoProgressFormat, kNoProgressSeconds, WhatItWaitsFor());
    if (!m_lastError.empty()) reason = fmt::format(kLastErrorFormat, reason, m_lastError);
    ReleaseWheel(engine);
    m_gaveUp = true;
    engine.App().Fail(reason);
    return true;
}

std::string Autopilot::WhatItWaitsFor() const {
    switch (m_phase) {
        case Phase::WaitForTitle: return "waiting for the title screen";
        case Phase::Driving: return fmt::format("driving stage {}", m_stage);
        case Phase::AfterEnd: return fmt::format("on the end screen of stage {}", m_stage);
        case Phase::WaitForReload: return "waiting for the next visit to load";
    }
    return {};
}

// Press and release go into separate frames, so that the game sees the button held in between.
// Callers repeat the call each frame until it returns true; a wheel still held costs one extra
// frame.
bool Autopilot::Tap(engine::Engine& engine, engine::SceneObject* button) {
    engine::Input& input = engine.GetInput();
    if (m_pointerHeld) {
        ReleaseWheel(engine);
        return false;
    }
    if (button == nullptr) return false;
    glm::vec2 centre = ScreenCentre(*button);
    if (m_tapStep == 0) {
        input.QueuePointerDown(centre);
        m_tapStep = 1;
        return false;
    }
    input.QueuePointerUp(centre);
    m_tapStep = 0;
    return true;
}

// Steers by relative movement: with the wheel at -30 and -90 wanted, the finger moves -60 degrees
// around the centre, say from 90 to 30.
void Autopilot::HoldWheel(engine::Engine& engine, InGameUI& ui, float desiredAngle) {
    engine::Image* wheel = ui.WheelImage();
    if (wheel == nullptr) return;
    glm::vec2 centre = ui.WheelCentrePixels();
    float radius = kFingerRadiusShare * 100.0f;
    if (engine::LayoutRect* rect = wheel->Rect()) radius = kFingerRadiusShare * rect->Size().x;
    auto fingerAt = [&](float degrees) {
        float r = glm::radians(degrees);
        return centre + radius * glm::vec2(std::cos(r), std::sin(r));
    };
    engine::Input& input = engine.GetInput();
    if (!m_pointerHeld) {
        // The first frame only touches the wheel, at the finger's last angle; turning begins with
        // the next call.
        input.QueuePointerDown(fingerAt(m_fingerDegrees));
        m_pointerHeld = true;
        return;
    }
    float step = std::clamp(desiredAngle - ui.CurrentAngle(), -kMaxFingerStepDegrees, kMaxFingerStepDegrees);
    m_fingerDegrees += step;
    input.QueuePointerMove(fingerAt(m_fingerDegrees));
}

// Lets go where the pointer already is, adding no movement. Without a held wheel it does nothing,
// so callers need not ask first.
void Autopilot::ReleaseWheel(engine::Engine& engine) {
    if (!m_pointerHeld) return;
    engine.GetInput().QueuePointerUp(engine.GetInput().PointerPosition());
    m_pointerHeld = false;
}

}  // namespace game
