/*
 * Runs the follow camera in a test engine and checks where it ends up after whole frames. The
 * camera takes its distance and offset from the global settings by type, and its heading from the
 * target car, so a test moves the car, runs a frame and then reads the camera's node. Other tests
 * cover the cases where it must stay put: no target, a bad type, a destroyed target or a reached
 * goal. The last group follows the state machine, whose entry into Result plays the goal effects.
 */
#include "support/GameTestEngine.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "game/ingame/MainCamera.h"

#include <gtest/gtest.h>

namespace {

using game::MainCamera;
using gametest::GameTestEngine;

// The tolerance absorbs rounding from the trigonometry behind rotated placements.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Builds a tagged camera and a car, with the first frame already run and no target set. The camera
// therefore still stands at kScenePlacement when a test body starts.
class MainCameraFixture : public ::testing::Test {
protected:
    MainCameraFixture() {
        // Two settings, so types 0 and 1 are valid. Each holds the distance behind the car and
        // then the offset added to the position. Both values differ between the two, which makes a
        // wrong choice visible.
        t.Param().Camera = {game::CameraParam{6.0f, {0.0f, 2.0f, 0.0f}}, game::CameraParam{10.0f, {1.0f, 4.0f, 0.0f}}};
        engine::SceneObject* cameraObject = t.Engine().CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->Node().SetPosition(kScenePlacement);
        cameraObject->AddComponent<engine::Camera>();
        camera = cameraObject->AddComponent<MainCamera>();
        car = t.Engine().CreateObject("PlayerCar");
        t.RunFrames(1);  // the camera's first frame: its machine begins
    }

    // Far from the placements the tests expect, so an unwanted move cannot pass unnoticed.
    static constexpr glm::vec3 kScenePlacement{7.0f, 8.0f, 9.0f};
    GameTestEngine t;
    MainCamera* camera = nullptr;
    engine::SceneObject* car = nullptr;
};

TEST_F(MainCameraFixture, StaysWhereTheScenePlacedItUntilATargetIsSet) {
    t.RunFrames(3);
    ExpectVecNear(camera->Node().Position(), kScenePlacement, "position");
    EXPECT_EQ(camera->Camera(), camera->Owner().GetComponent<engine::Camera>());
    EXPECT_EQ(camera->CurrentState(), MainCamera::States::Title);
    EXPECT_TRUE(camera->Fsm()->IsBegin());
}

struct PlacementCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    glm::vec3 carPosition;
    glm::vec3 carEulerDegrees;
    int type;
    glm::vec3 expectedCamera;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class MainCameraPlacementTest : public MainCameraFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(MainCameraPlacementTest, SitsBehindTheCarAndLooksAtIt) {
    const PlacementCase& c = GetParam();
    car->Node().SetPosition(c.carPosition);
    car->Node().SetLocalEulerDegrees(c.carEulerDegrees);
    camera->SetTarget(&car->Node());
    camera->SetType(c.type);
    t.RunFrames(1);
    ExpectVecNear(camera->Node().Position(), c.expectedCamera, "position");
    ExpectVecNear(camera->Node().Forward(), glm::normalize(c.carPosition - c.expectedCamera), "looks at the car");
    // World up stays up on screen: the camera never rolls.
    EXPECT_NEAR(camera->Node().Right().y, 0.0f, 1e-4f);
}

// The camera goes back from the car by the distance along its level heading, then the offset is
// added. Heading east from {3, 1, 5} with distance 6 gives x = 3 - 6 = -3 and y = 1 + 2 = 3. Pitch
// must not shorten the distance: at -30 degrees the camera is still 6 behind on the ground, and
// its height is 4 + 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCameraPlacementTest,
    ::testing::Values(
        PlacementCase{"StraightAheadOnFlatGround", {3, 0, 5}, {0, 0, 0}, 0, {3, 2, -1}},
        PlacementCase{"HeadingEast", {3, 1, 5}, {0, 90, 0}, 0, {-3, 3, 5}},
        PlacementCase{"PitchedOnASlopeKeepsTheGroundDistance", {0, 4, 0}, {-30, 0, 0}, 0, {0, 6, -6}},
        PlacementCase{"PitchedAndTurnedOnlyTheHeadingCounts", {0, 0, 0}, {20, 180, 15}, 0, {0, 2, 6}},
        PlacementCase{"OtherSettingWithSidewaysOffset", {0, 0, 0}, {0, 0, 0}, 1, {1, 4, -10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainCameraFixture, CarPointingStraightUpPutsTheCameraAtTheOffsetLookingDown) {
    car->Node().SetPosition({2, 0, 2});
    // With the nose straight up the car has no level heading, so the distance adds nothing and the
    // offset alone remains: {2, 0, 2} + {0, 2, 0}. The view direction is then parallel to world
    // up, the degenerate case for a look-at rotation.
    car->Node().SetLocalEulerDegrees({-90, 0, 0});
    camera->SetTarget(&car->Node());
    t.RunFrames(1);
    ExpectVecNear(camera->Node().Position(), {2, 2, 2}, "position");
    ExpectVecNear(camera->Node().Forward(), {0, -1, 0}, "looks at the car");
}

TEST_F(MainCameraFixture, FollowsEveryFrameWithoutLag) {
    camera->SetTarget(&car->Node());
    // The step from 1 to 5 would expose smoothing: the camera must be at z = 5 - 6 = -1 within
    // that same frame.
    for (float z : {0.0f, 1.0f, 5.0f}) {
        car->Node().SetPosition({0, 0, z});
        t.RunFrames(1);
        ExpectVecNear(camera->Node().Position(), {0, 2, z - 6}, "position");
    }
}

TEST_F(MainCameraFixture, ChangingTheTypeSwitchesAtTheNextFrame) {
    camera->SetTarget(&car->Node());
    t.RunFrames(1);
    // Called by its registered name, so the test also depends on that registration. The call
    // itself must not move the camera; placement happens in the frame.
    t.Engine().Registry().Invoke(*camera, "SetType", 1);
    ExpectVecNear(camera->Node().Position(), {0, 2, -6}, "not yet");
    t.RunFrames(1);
    ExpectVecNear(camera->Node().Position(), {1, 4, -10}, "the other setting");
}

TEST_F(MainCameraFixture, TypeOutsideTheSettingsSkipsThePlacementWithAnError) {
    camera->SetTarget(&car->Node());
    // The first index past the two settings. The log capture starts after this call, so the
    // expected error has to come from the frame.
    camera->SetType(2);
    engine::LogCapture log;
    t.RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "MainCamera : camera type 2 is not in GlobalParam.Camera"));
    ExpectVecNear(camera->Node().Position(), kScenePlacement, "not moved");
}

TEST_F(MainCameraFixture, DestroyedTargetStopsTheCamera) {
    camera->SetTarget(&car->Node());
    t.RunFrames(1);
    // The camera must drop its pointer to the destroyed node and keep its last position, not
    // return to the scene placement.
    car->Destroy();
    t.RunFrames(2);
    EXPECT_EQ(camera->Target(), nullptr);
    ExpectVecNear(camera->Node().Position(), {0, 2, -6}, "where it was");
}

// Adds helpers that give the camera goal effects, which the tests then count by their particles.
class MainCameraGoalTest : public MainCameraFixture {
protected:
    engine::ParticleEmitter* AddEffect(const std::string& name) {
        engine::SceneObject* object = t.Engine().CreateObject(name, &camera->Owner());
        // Inactive and not playing on activation, so particles appear only if the camera both
        // activates the object and plays the effect. The long lifetime keeps earlier bursts alive,
        // which makes the particle count 4 times the number of plays.
        object->SetActive(false);
        auto* effect = object->AddComponent<engine::ParticleEmitter>();
        effect->SetPlayOnActivate(false);
        effect->SetBurstCount(4);
        effect->SetLifetime(100.0f);
        return effect;
    }
    // Goal effects are editor-set: the test writes them the way content does.
    void SetGoalEffects(const std::vector<std::string>& paths) {
        engine::LoadContext context;
        engine::SceneObject* root = &camera->Owner();
        // Resolves a path below the camera object by cutting off its name: "Main Camera/Confetti"
        // looks up "Confetti". A path that starts elsewhere gives nullptr.
        context.findObject = [root](const std::string& path) {
            const std::string prefix = root->Name() + "/";
            return path.rfind(prefix, 0) == 0 ? root->Find(path.substr(prefix.size())) : nullptr;
        };
        engine::Json json = engine::Json::array();
        for (const std::string& path : paths) json.push_back(path);
        const auto* type = t.Engine().Registry().Find("MainCamera");
        type->fields.at("m_goalEffects")(*camera, json, context);
    }
};

TEST_F(MainCameraGoalTest, GoalFreezesTheCameraEvenThroughStateChanges) {
    camera->SetTarget(&car->Node());
    t.RunFrames(1);
    camera->Goal();
    camera->ChangeState(MainCamera::States::Result);
    // A camera that still followed would move to {50, 2, 44}. The state changes before and after
    // this must not lift the freeze, though the states themselves still change.
    car->Node().SetPosition({50, 0, 50});
    t.RunFrames(2);
    camera->ChangeState(MainCamera::States::Miss);
    t.RunFrames(1);
    ExpectVecNear(camera->Node().Position(), {0, 2, -6}, "frozen");
    EXPECT_EQ(camera->CurrentState(), MainCamera::States::Miss);
}

TEST_F(MainCameraGoalTest, EnteringResultActivatesAndPlaysEveryEffectOnce) {
    engine::ParticleEmitter* first = AddEffect("Confetti");
    engine::ParticleEmitter* second = AddEffect("Sparks");
    SetGoalEffects({"Main Camera/Confetti", "Main Camera/Sparks"});
    camera->ChangeState(MainCamera::States::Result);
    // Read without running a frame, because the entry action has to finish inside ChangeState.
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_TRUE(second->Owner().ActiveSelf());
    EXPECT_EQ(first->ParticleCount(), 4);
    EXPECT_EQ(second->ParticleCount(), 4);
    camera->ChangeState(MainCamera::States::Result);  // already current: nothing happens
    EXPECT_EQ(first->ParticleCount(), 4);
}

TEST_F(MainCameraGoalTest, ResultAfterAMissPlaysTheEffectsAgain) {
    engine::ParticleEmitter* effect = AddEffect("Confetti");
    SetGoalEffects({"Main Camera/Confetti"});
    camera->ChangeState(MainCamera::States::Miss);
    EXPECT_EQ(effect->ParticleCount(), 0);
    camera->ChangeState(MainCamera::States::Result);
    camera->ChangeState(MainCamera::States::Miss);
    camera->ChangeState(MainCamera::States::Result);
    // Two entries into Result at 4 particles each. Passing through Miss is what makes the second
    // one a real entry.
    EXPECT_EQ(effect->ParticleCount(), 8);
}

TEST_F(MainCameraGoalTest, NoEffectsAndOtherStatesDoNothing) {
    // Title comes last because the machine already starts there; placed first it would be no
    // change at all. Entering Result with an empty effect list must do nothing.
    for (auto state : {MainCamera::States::Back, MainCamera::States::Demo, MainCamera::States::Result,
                       MainCamera::States::Title}) {
        camera->ChangeState(state);
        EXPECT_EQ(camera->CurrentState(), state);
    }
    ExpectVecNear(camera->Node().Position(), kScenePlacement, "not moved");
}

TEST(MainCamera, ChangeStateBeforeTheFirstFrameFindsNoMachine) {
    GameTestEngine t;
    auto* camera = t.Engine().CreateObject("Camera")->AddComponent<MainCamera>();
    // The early request is dropped, not kept for later: after the first frame the state is Title,
    // not Result.
    camera->ChangeState(MainCamera::States::Result);
    EXPECT_EQ(camera->Fsm(), nullptr);
    t.RunFrames(1);
    EXPECT_EQ(camera->CurrentState(), MainCamera::States::Title);
}

}  // namespace
