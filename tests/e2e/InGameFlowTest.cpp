// The in-game flow controller and the driving HUD in a real visit of the in-game scene.
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/StandardSaveData.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"
#include "game/ingame/Global.h"
#include "game/sound/AudioManager.h"
#include "support/GameSession.h"
#include "support/TestAssets.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using testing_support::States;

// An input triple as the car holds it.
using Triple = std::tuple<float, float, float>;

// Writes down the car's input triple at every physics step, with the frame it fell into.
class StepRecorder : public engine::Component {
public:
    // Reads the car beside it on the same object, so the recorder must be added to the car's own
    // scene object. A frame may run no physics step or more than one, so the steps vector can skip
    // a frame number or repeat it.
    void OnPhysicsStep() override {
        const auto& car = *Owner().GetComponent<game::CarUserControl>();
        steps.emplace_back(frame, Triple{car.Accel, car.FootBrake, car.HandBrake});
    }
    // Set by the test before each RunFrame; the recorder never advances it itself.
    int frame = 0;
    std::vector<std::pair<int, Triple>> steps;
};

// Shared helpers for tests that need a booted game. Those that drive call StartDriving first;
// those about Title or the state machine stop at WaitForTitle.
class InGameFlowTest : public testing_support::GameSession {
protected:
    // Goes through the real start button, so the test also gets that button's side effects, such
    // as the start sound, which uses the goal's clip.
    void StartDriving() {
        WaitForTitle();
        Tap("TitleRoot/StartButton");
        ASSERT_TRUE(InState(States::InGame));
    }
    // Dereferences the search result, so a car must already be in the scene: call it after
    // WaitForTitle. The search is repeated at each call, so nothing here goes stale after a scene
    // reload.
    game::CarUserControl& Car() { return *engine->Scenes().FindFirst<game::CarUserControl>(); }
    // The live tuning the game itself uses, so expected triples follow a change of the values.
    const game::DriveParam& Drive() { return game::Global::Param()->Drive; }
    // Counts the sources instead of returning a flag, so that two overlapping goal sounds can be
    // told from one. The start sound has the same clip, so a caller must compare the counts before
    // and after the event.
    int PlayingGoalSounds() {
        int playing = 0;
        for (const auto& handle : game::AudioManager::Instance()->SeAudioSources()) {
            const engine::AudioSource* source = handle.Get();
            if (source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == kGoalClip) ++playing;
        }
        return playing;
    }
    static constexpr const char* kGoalClip = "Ostrim_StartGoal";
};

// The real assets copied, with stage 1's start marker moved and turned and the car template
// given a placement of its own, which the set-up must reset.
class TurnedStartTest : public InGameFlowTest {
protected:
    // Runs before GoogleTest's SetUp, so the edited files are already in place when set-up begins.
    TurnedStartTest() {
        // overwrite_existing replaces a file that the temporary folder already has; with the
        // default options the copy would throw on it.
        std::filesystem::copy(ROADWHEEL_ASSETS_DIR, m_assets.Root(), std::filesystem::copy_options::recursive |
                                                                         std::filesystem::copy_options::overwrite_existing);
        Edit("Scenes/Stage1.json", [](engine::Json& stage) {
            engine::Json* marker = FindNamed(stage["objects"], "PlayerStart");
            // A fatal assertion returns from its function, so it needs a void one. Inside this
            // lambda it is allowed, and it stops before the null marker is dereferenced.
            ASSERT_NE(marker, nullptr);
            (*marker)["position"] = {1.5, 0.6, 6.0};
            (*marker)["rotation"] = {0.0, 35.0, 0.0};
        });
        Edit("Resources/PlayerCar.json", [](engine::Json& car) {
            // Every component is away from zero, so a reset that misses one of them shows up in
            // the local position or rotation.
            car["position"] = {3.0, 1.0, -2.0};
            car["rotation"] = {10.0, 80.0, 5.0};
        });
    }
    std::filesystem::path AssetsRoot() const override { return m_assets.Root(); }
    // Reads the file, lets the callback change the parsed tree in place, then writes the whole
    // tree back under the same relative path.
    void Edit(const std::string& file, const std::function<void(engine::Json&)>& change) {
        std::filesystem::path path = m_assets.Root() / file;
        engine::Json json = engine::ContentLoader::Parse(engine::ReadTextFile(path), file);
        change(json);
        m_assets.Write(file, json.dump(1));
    }
    // Depth-first search that returns the first match, or null if there is none. An object without
    // a name counts as having an empty one. The pointer leads into the given tree, so writing
    // through it changes the JSON that Edit saves.
    static engine::Json* FindNamed(engine::Json& objects, const std::string& name) {
        for (engine::Json& object : objects) {
            if (object.value("name", "") == name) return &object;
            if (object.contains("children")) {
                if (engine::Json* found = FindNamed(object["children"], name)) return found;
            }
        }
        return nullptr;
    }

private:
    // GoogleTest builds a new fixture for each test, so each one edits its own copy and the real
    // assets stay as they are.
    testing_support::TempAssets m_assets;
};

TEST_F(TurnedStartTest, TheCarIsPlacedOnTheStartMarkerWithItsPositionAndRotationReset) {
    game::CarUserControl* car = nullptr;
    // Also stores the car it finds, so the wait ends in the first frame that has one and the
    // checks below use that very car.
    auto placed = [&] { return (car = engine->Scenes().FindFirst<game::CarUserControl>()) != nullptr; };
    ASSERT_TRUE(RunUntil(placed));  // checked before any physics step has moved it
    engine::SceneObject* marker = car->Owner().Parent();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->CompareTag("PlayerStart"));
    // Compared exactly: the reset assigns these values, so there is no rounding to allow for.
    EXPECT_EQ(car->Node().LocalPosition(), glm::vec3(0.0f));
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(car->Node().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec3 position = car->Node().Position();
    glm::vec3 forward = car->Node().Forward();
    EXPECT_NEAR(glm::distance(position, glm::vec3(1.5f, 0.6f, 6.0f)), 0.0f, 1e-4f);
    // A yaw of 35 degrees turns forward from +Z toward +X: about (0.574, 0, 0.819).
    glm::vec3 turned{std::sin(glm::radians(35.0f)), 0.0f, std::cos(glm::radians(35.0f))};
    EXPECT_NEAR(glm::distance(forward, turned), 0.0f, 1e-4f) << "faces the marker's forward";
    EXPECT_FALSE(car->Enabled());  // no input reaches the car before InGame
}

TEST_F(InGameFlowTest, TheFlowAnswersOnlyFromItsStateWithOneGoalSoundForTwoGoals) {
    WaitForTitle();
    game::CarUserControl& car = Car();
    ASSERT_NE(car.Owner().Parent(), nullptr);
    EXPECT_TRUE(car.Owner().Parent()->CompareTag("PlayerStart"));
    EXPECT_FALSE(car.Enabled());  // no input reaches the car before InGame
    EXPECT_FALSE(Manager()->IsInGame());

    // Counting entries tells a state entered twice from one simply kept, which InState cannot do.
    int inGameEntries = 0, resultEntries = 0;
    Manager()->Fsm()->GetStateNode(States::InGame).OnEnter.Add([&] { ++inGameEntries; });
    Manager()->Fsm()->GetStateNode(States::Result).OnEnter.Add([&] { ++resultEntries; });
    Manager()->OnStartButton();
    Manager()->OnStartButton();  // already InGame: nothing
    EXPECT_EQ(inGameEntries, 1);
    EXPECT_TRUE(Manager()->IsInGame());
    EXPECT_TRUE(car.Enabled());

    // With too few sources, a second goal sound might find none free, and the count below would
    // pass for the wrong reason.
    ASSERT_GE(game::AudioManager::Instance()->SeAudioSources().size(), 3u) << "room for a second goal sound";
    // The start sound may still be playing on the same clip. One source before and two after then
    // still means one new goal sound.
    int soundsBefore = PlayingGoalSounds();
    Manager()->Goal();
    Manager()->Goal();  // the car re-entering the goal changes nothing
    EXPECT_EQ(resultEntries, 1);
    EXPECT_EQ(PlayingGoalSounds() - soundsBefore, 1) << "one goal sound for the two reports";
    EXPECT_FALSE(Manager()->IsInGame());
    EXPECT_FALSE(car.Enabled());
    EXPECT_TRUE(HudObject("FinishRoot")->ActiveSelf());
    EXPECT_FALSE(HudObject("HUDRoot")->ActiveSelf());

    Manager()->Miss();  // a miss after the goal switches to Miss
    EXPECT_TRUE(InState(States::Miss));
    EXPECT_TRUE(HudObject("MissRoot")->ActiveSelf());
}

TEST_F(InGameFlowTest, DebugStageSteppingWrapsWithinTheStageRangeAndShowsTheNumber) {
    WaitForTitle();
    int stageMax = game::Global::Param()->Stage.STAGE_MAX;
    // Called directly with no frame run in between, so the save and the caption must both be up to
    // date when the call returns.
    Manager()->OnDebugPrevStage();  // from 1: wraps to the last stage
    EXPECT_EQ(game::StandardSaveData::LoadStageId(), stageMax);
    EXPECT_EQ(Caption(), "STAGE " + std::to_string(stageMax));
    Manager()->OnDebugNextStage();  // from the last: wraps to 1
    EXPECT_EQ(game::StandardSaveData::LoadStageId(), 1);
    EXPECT_EQ(Caption(), "STAGE 1");
    EXPECT_TRUE(InState(States::Title));  // no reload
}

TEST_F(InGameFlowTest, ANewTouchWritesTheReverseTripleForItsFirstFramesThenTheDriveTriple) {
    StartDriving();
    game::InGameUI& hud = *Hud();
    // Made after the flow controller, so it sees each physics step's input once it is written.
    auto* recorder = Car().Owner().AddComponent<StepRecorder>();
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    std::vector<int> counters;
    // The counter is read after the frame has run, so the first entry is already 2. Frames 0, 1
    // and 2 are the reverse ones, which is the frame < 3 test below.
    for (int frame = 0; frame < 8; ++frame) {
        recorder->frame = frame;
        engine->RunFrame();
        counters.push_back(hud.FirstAccelCounter());
    }
    // The counter is 3 at the touch and falls by one each frame, this frame included.
    EXPECT_EQ(counters, (std::vector<int>{2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(hud.IsAccel());
    // Every physics step of the three first frames saw the reverse triple, every later one the drive triple.
    const Triple reverse{Drive().m_reverseAccel, Drive().m_reverseFootBrake, Drive().m_reverseHandBrake};
    const Triple drive{Drive().m_driveAccel, Drive().m_driveFootBrake, Drive().m_driveHandBrake};
    // If the tuning made the two triples equal, the step check below could not tell one phase from
    // the other.
    ASSERT_NE(reverse, drive);
    int firstFrameSteps = 0;
    for (const auto& [frame, triple] : recorder->steps) {
        SCOPED_TRACE("a physics step in frame " + std::to_string(frame));
        EXPECT_EQ(triple, frame < 3 ? reverse : drive);
        firstFrameSteps += frame < 3 ? 1 : 0;
    }
    // Three frames last 0.05 s, or 2.5 steps; the time left over from earlier frames decides
    // whether two or three fall inside.
    EXPECT_GE(firstFrameSteps, 2) << "three frames of 1/60 s hold two or three steps of 0.02 s";
    // Guards against a run in which no later step was recorded, where the drive half of the check
    // would pass unseen. The five remaining frames last about 0.083 s, enough for four steps.
    EXPECT_GE(recorder->steps.size() - static_cast<std::size_t>(firstFrameSteps), 2u);

    // A touch that does not move keeps the wheel where it is.
    EXPECT_FLOAT_EQ(hud.CurrentAngle(), 0.0f);

    // Letting go writes the brake triple at the next physics step.
    engine->GetInput().QueuePointerUp(WheelPoint(90.0f));
    // Three frames, long enough for at least two physics steps, so the brake triple has surely
    // been written.
    RunSeconds(0.05);
    EXPECT_FALSE(hud.IsAccel());
    EXPECT_FLOAT_EQ(Car().Accel, Drive().m_brakeAccel);
    EXPECT_FLOAT_EQ(Car().HandBrake, Drive().m_brakeHandBrake);
}

TEST_F(InGameFlowTest, AReleaseInTheFirstFrameStillCountsDown) {
    StartDriving();
    // Both events wait in the queue for the same frame, so the touch begins and ends within it.
    // The countdown still goes from 3 to 2: it needs the touch to start, but not to last.
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    engine->GetInput().QueuePointerUp(WheelPoint(90.0f));
    engine->RunFrame();
    EXPECT_FALSE(Hud()->IsAccel());
    EXPECT_EQ(Hud()->FirstAccelCounter(), 2);
}

TEST_F(InGameFlowTest, TheFingerMarkerFollowsTheFingerWhileTheWheelIsTouched) {
    StartDriving();
    engine::SceneObject* marker = HudObject("HUDRoot/Pointer");
    glm::vec2 finger = WheelPoint(45.0f);
    engine->GetInput().QueuePointerDown(finger);
    engine->RunFrame();
    engine->RunFrame();  // and stays there through later layout passes
    EXPECT_TRUE(marker->GetComponent<engine::Image>()->Enabled());
    EXPECT_NEAR(CentreOf(*marker).x, finger.x, 0.5f);
    EXPECT_NEAR(CentreOf(*marker).y, finger.y, 0.5f);
}

TEST_F(InGameFlowTest, CirclingTwiceSumsTheAngleShowsFullLockAndEasesBackAfterRelease) {
    StartDriving();
    game::InGameUI& hud = *Hud();
    engine->GetInput().QueuePointerDown(WheelPoint(0.0f));
    engine->RunFrame();
    // Eight moves of 90 degrees. Each is under half a turn, so its direction is unambiguous, and
    // the sum reaches 720 although the finger ends where it began.
    for (float angle = 90.0f; angle <= 720.0f; angle += 90.0f) {
        engine->GetInput().QueuePointerMove(WheelPoint(angle));
        engine->RunFrame();
    }
    EXPECT_NEAR(hud.CurrentAngle(), 720.0f, 1e-2f);
    // The handle value is the angle over -120: 720 / -120 = -6, with left negative.
    EXPECT_NEAR(hud.HandleValue(), -6.0f, 1e-3f);
    glm::vec3 shown = glm::degrees(glm::eulerAngles(hud.WheelImage()->Node().LocalRotation()));
    EXPECT_NEAR(shown.z, 120.0f, 1e-2f);  // the image stops at full lock
    // A single frame of 1/60 s is shorter than a physics step of 0.02 s and may hold none; two
    // frames hold at least one.
    engine->RunFrame();  // the next physics steps copy the value, unclamped: the car clamps it itself
    engine->RunFrame();
    EXPECT_FLOAT_EQ(Car().Handle, hud.HandleValue());

    engine->GetInput().QueuePointerUp(WheelPoint(720.0f));
    engine->RunFrame();
    // Taken after the release frame, so the ratio below covers exactly one frame of easing
    // whatever the first one did. From 528 degrees, for example, the next frame would leave 387.2.
    float released = hud.CurrentAngle();
    engine->RunFrame();
    EXPECT_NEAR(hud.CurrentAngle() / released, 11.0f / 15.0f, 1e-4f);
    EXPECT_FALSE(hud.WheelImage() == nullptr);
    EXPECT_FALSE(HudObject("HUDRoot/Pointer")->GetComponent<engine::Image>()->Enabled());  // marker hidden
}

TEST_F(InGameFlowTest, AFingerHeldStillAnywhereOnTheWheelLeavesTheAngleAsItIs) {
    StartDriving();
    // A tuning without drive keeps the car on the start, so the finger can stay down for long.
    game::DriveParam& drive = game::Global::Param()->Drive;
    // A touch writes the reverse triple first and the drive triple after it, so both need their
    // push removed.
    drive.m_driveAccel = drive.m_reverseFootBrake = 0.0f;
    game::InGameUI& hud = *Hud();
    // Pixels from the wheel's centre, in every quadrant and from about 23 to 135 away, so neither
    // the direction nor the radius is special.
    const glm::vec2 offsets[] = {{-69, 14}, {80, 0}, {0, 80}, {-57, -57}, {37, -71}, {-12, 95}, {110, 64},
                                 {-133, -20}, {23, 5}, {-6, -128}, {91, -91}, {-101, 77}};
    for (glm::vec2 offset : offsets) {
        SCOPED_TRACE(testing::Message() << "finger at (" << offset.x << ", " << offset.y << ")");
        engine->GetInput().QueuePointerDown(hud.WheelCentrePixels() + offset);
        engine->RunFrame();
        // The angle after the touch frame is the baseline, so the check is about holding still and
        // not about where the wheel stood before.
        float touched = hud.CurrentAngle();
        RunSeconds(10.0);
        ASSERT_TRUE(InState(States::InGame));
        EXPECT_TRUE(hud.IsAccel());
        // Exact on purpose: over some 600 frames even a tiny drift per frame would add up.
        EXPECT_EQ(hud.CurrentAngle(), touched);
        EXPECT_EQ(hud.HandleValue(), touched / -120.0f);
        engine->GetInput().QueuePointerUp(hud.WheelCentrePixels() + offset);
        RunSeconds(1.0);
    }
}

TEST_F(InGameFlowTest, TheWheelImageShowsTheSteeringAngleEvenWhenTouchedWhileSpringingBack) {
    StartDriving();
    game::InGameUI& hud = *Hud();
    engine::PositionNode& image = hud.WheelImage()->Node();
    // The image's rotation before any touch; the shown turn is measured from it, so it need not be
    // the identity.
    const glm::quat rest = image.LocalRotation();
    int frames = 0;
    std::vector<std::string> wrong;  // frames whose image does not show the angle
    auto frameShowingTheAngle = [&] {
        engine->RunFrame();
        ++frames;
        glm::quat turn = glm::inverse(rest) * image.LocalRotation();
        // A quaternion and its negative are the same rotation. Keeping w positive puts the angle
        // between -180 and 180 degrees, where it can be compared with the clamped one.
        if (turn.w < 0.0f) turn = -turn;
        // For a turn about z, w is the cosine and z the sine of half the angle. At 90 degrees both
        // are about 0.707, atan2 gives 45, and doubling restores 90.
        float shown = glm::degrees(2.0f * std::atan2(turn.z, turn.w));
        float angle = std::clamp(hud.CurrentAngle(), -120.0f, 120.0f);
        bool inScreenPlane = std::abs(turn.x) + std::abs(turn.y) < 1e-5f;
        if (!inScreenPlane || std::abs(shown - angle) > 1e-2f) {
            wrong.push_back(fmt::format("frame {}: shows {:.2f}, angle {:.2f}", frames, shown, angle));
        }
    };
    engine->GetInput().QueuePointerDown(WheelPoint(0.0f));
    frameShowingTheAngle();
    engine->GetInput().QueuePointerMove(WheelPoint(90.0f));
    frameShowingTheAngle();
    ASSERT_NEAR(hud.CurrentAngle(), 90.0f, 1e-2f);
    engine->GetInput().QueuePointerUp(WheelPoint(90.0f));
    // At 11/15 per frame, three frames take 90 degrees to about 35, still far enough from rest for
    // the next touch to catch the wheel moving.
    for (int i = 0; i < 3; ++i) frameShowingTheAngle();
    ASSERT_GT(hud.CurrentAngle(), 20.0f) << "still springing back";
    engine->GetInput().QueuePointerDown(WheelPoint(45.0f));  // touched again mid-spring-back, held still
    for (int i = 0; i < 20; ++i) frameShowingTheAngle();
    engine->GetInput().QueuePointerUp(WheelPoint(45.0f));
    for (int i = 0; i < 120; ++i) frameShowingTheAngle();
    EXPECT_NEAR(hud.CurrentAngle(), 0.0f, 1e-3f);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << frames << " frames, the first " << wrong.front();
}

TEST_F(InGameFlowTest, TheCameraKeepsItsPlaceBehindTheDrawnCarFromFrameToFrame) {
    StartDriving();
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    RunSeconds(2.5);
    ASSERT_TRUE(InState(States::InGame));
    engine::PositionNode& camera = engine::Camera::Main()->Node();
    engine::PositionNode& car = Car().Node();  // holds the drawn pose between frames
    glm::vec3 lastOffset = camera.Position() - car.Position();
    glm::vec3 lastCar = car.Position();
    float jitter = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        engine->RunFrame();
        glm::vec3 offset = camera.Position() - car.Position();
        // Compares each offset with the one just before, not with the first. A slow drift of the
        // camera passes, while a jump between two frames does not.
        jitter = std::max(jitter, glm::length(offset - lastOffset));
        lastOffset = offset;
    }
    // lastCar still holds the position from before the loop, so this is the mean speed over 40
    // frames, or two thirds of a second.
    float speed = glm::length(car.Position() - lastCar) / (40.0f / 60.0f);
    // A car standing still would keep a steady offset and prove nothing about jitter.
    ASSERT_GT(speed, 8.0f) << "driving at speed";
    EXPECT_LT(jitter, 0.005f) << "largest change of the camera's offset between two frames, m, at " << speed << " m/s";
}

TEST_F(InGameFlowTest, AQuarterTurnOfTheWheelAtSpeedKeepsTheCarOnTheRoadForASecond) {
    StartDriving();
    // Taken before the car moves, as the direction of the line it would follow without steering.
    glm::vec3 ahead = CarForward();
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    RunSeconds(2.5);
    glm::vec3 before = Car().Node().Position();
    RunSeconds(0.5);
    glm::vec3 turnedAt = Car().Node().Position();
    float speed = glm::length(turnedAt - before) / 0.5f;
    engine->GetInput().QueuePointerMove(WheelPoint(120.0f));  // 30 degrees of wheel: a quarter of full lock, left
    engine->RunFrame();
    ASSERT_NEAR(Hud()->HandleValue(), -0.25f, 1e-3f);
    RunSeconds(1.0);
    ASSERT_TRUE(InState(States::InGame));
    // Up crossed with forward gives the horizontal axis across the road; for a car facing +Z that
    // is +X.
    glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));
    // Only the movement since the wheel was turned counts, and only across the line, so distance
    // driven forward does not matter. From the middle of the road the car has 4 - 0.8 = 3.2 m
    // before its side reaches the edge.
    float sideways = std::abs(glm::dot(Car().Node().Position() - turnedAt, side));
    // The first stage's road is 8 m wide and the car 1.6 m: 3 m off the line still has it on the road.
    EXPECT_LT(sideways, 3.0f) << "metres off the line after a second, from " << speed << " m/s";
}

TEST_F(InGameFlowTest, TheGearButtonTogglesTheGearAndItsIndicator) {
    StartDriving();
    EXPECT_EQ(Hud()->CurrentGear(), game::Gear::Drive);
    EXPECT_TRUE(HudObject("HUDRoot/GearButton/Drive")->ActiveSelf());
    EXPECT_FALSE(HudObject("HUDRoot/GearButton/Reverse")->ActiveSelf());
    Tap("HUDRoot/GearButton");
    EXPECT_EQ(Hud()->CurrentGear(), game::Gear::Reverse);
    EXPECT_TRUE(log.Contains(engine::LogKind::Log, "OnButtonGear"));
    EXPECT_FALSE(HudObject("HUDRoot/GearButton/Drive")->ActiveSelf());
    EXPECT_TRUE(HudObject("HUDRoot/GearButton/Reverse")->ActiveSelf());
    Tap("HUDRoot/GearButton");
    EXPECT_EQ(Hud()->CurrentGear(), game::Gear::Drive);
}

TEST_F(InGameFlowTest, AHiddenHudIsStillTouchable) {
    StartDriving();
    game::Global::IsDisableHUD = true;
    engine->RunFrame();
    auto* group = HudObject("HUDRoot")->GetComponent<engine::CanvasGroup>();
    // Nearly invisible but not zero, while the touch below must still reach the wheel.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.02f);
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    engine->RunFrame();
    EXPECT_TRUE(Hud()->IsAccel());
    // The flag is static and outlives this test's session, so it is put back here; the next frame
    // also shows that the HUD returns to full opacity.
    game::Global::IsDisableHUD = false;
    engine->RunFrame();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

}  // namespace

namespace {

TEST_F(InGameFlowTest, TheCameraButtonsSwitchBetweenTheNearAndTheFarPlacement) {
    StartDriving();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Measured on the ground plane, so a difference in height between the two placements does not
    // count.
    auto distance = [&] {
        glm::vec3 delta = camera->Node().Position() - Car().Node().Position();
        return glm::length(glm::vec2(delta.x, delta.z));
    };
    engine->RunFrame();
    float near = distance();
    Tap("HUDRoot/CameraFarButton");
    engine->RunFrame();
    float far = distance();
    // Comparing the difference cancels whatever both placements have in common, leaving only the
    // change in forward length: entry 0 is near, entry 1 is far.
    EXPECT_NEAR(far - near, game::Global::Param()->Camera[1].m_forwardLength - game::Global::Param()->Camera[0].m_forwardLength, 0.5f);
    Tap("HUDRoot/CameraNearButton");
    engine->RunFrame();
    EXPECT_NEAR(distance(), near, 0.5f);
}

}  // namespace
