/*
 * Drives the goal, dead zone and crash triggers through real physics steps and watches the in-game
 * state machine they report to. Tests place colliders by hand, step the world and count how often
 * Result and Miss are entered, which separates a repeated report from a real state change. The
 * crash tests also follow the timer's total step by step. The last two tests need no stage and
 * check how the car's input component hands its values to the vehicle.
 */
#include "engine/physics/SphereCollider.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/CrashCollider.h"
#include "game/ingame/DeadZone.h"
#include "game/ingame/Goal.h"
#include "game/ingame/InGameManager.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using States = game::InGameManager::States;

// A headless world with an in-game flow controller whose entries of Result and Miss are
// counted, stepping one physics step (0.02 s) per frame.
class StageWorld : public ::testing::Test {
protected:
    StageWorld() : e(MakeEngine(assets)) {
        // One frame has to equal one physics step; the step counts and timer totals in these tests
        // rest on that.
        static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.02f);
        manager = e->CreateObject("InGameManager")->AddComponent<game::InGameManager>();
        e->RunFrame();  // the machine is made before the first frame
        manager->Fsm()->Begin();  // as the stage set-up does once the stage stands
        // The counters are attached before play starts, and they count entries, so a report for
        // the state that is already current adds nothing.
        manager->Fsm()->GetStateNode(States::Result).OnEnter.Add([this] { ++results; });
        manager->Fsm()->GetStateNode(States::Miss).OnEnter.Add([this] { ++misses; });
        manager->Fsm()->ChangeState(States::InGame);
    }
    // A kinematic sphere the test moves by hand.
    engine::SceneObject* Mover(const std::string& name, const std::string& tag, const glm::vec3& at) {
        engine::SceneObject* mover = e->CreateObject(name);
        mover->SetTag(tag);
        mover->Node().SetLocalPosition(at);
        // Kinematic, so gravity and contacts leave it where the test puts it.
        mover->AddComponent<engine::RigidBody>()->SetKinematic(true);
        mover->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        return mover;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e->RunFrame();
    }

    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
    game::InGameManager* manager = nullptr;
    int results = 0;
    int misses = 0;
};

TEST_F(StageWorld, GoalAndDeadZoneReactOnlyToPlayerTaggedColliders) {
    AddTriggerBox(*e, "Goal", {0, 0, 0}, {4, 4, 4})->AddComponent<game::Goal>();
    AddTriggerBox(*e, "Pit", {20, 0, 0}, {4, 4, 4})->AddComponent<game::DeadZone>();
    // Both untagged bodies already overlap the triggers, and five steps must leave the state alone
    // before the tagged one arrives.
    Mover("Rock", "Untagged", {0, 0, 0});
    Mover("Crate", "Untagged", {20, 0, 0});
    Steps(5);
    EXPECT_EQ(manager->CurrentState(), States::InGame);
    engine::SceneObject* player = Mover("Car", "Player", {0, 0, 0});
    Steps(1);
    EXPECT_EQ(manager->CurrentState(), States::Result);
    // Jumps from one trigger into the other, so a single step both leaves the goal and enters the
    // pit.
    player->Node().SetLocalPosition({20, 0, 0});
    Steps(1);
    EXPECT_EQ(manager->CurrentState(), States::Miss) << "a dead zone after the goal switches to Miss";
    player->Node().SetLocalPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(manager->CurrentState(), States::Result) << "the goal after a miss switches to Result";
    EXPECT_EQ(results, 2);
    EXPECT_EQ(misses, 1);
}

TEST_F(StageWorld, ARealCarDrivingIntoTheGoalTwiceReportsTwice) {
    AddStaticBox(*e, "Road", {0, -0.5f, 0}, {40, 1, 200});
    AddTriggerBox(*e, "Goal", {0, 1, 20}, {10, 2, 2})->AddComponent<game::Goal>();
    CarParts car = AddCar(*e, {0, 0.05f, 0});
    auto* input = car.root->AddComponent<game::CarUserControl>();
    input->Accel = 0.3f;
    // Stops at the first report; the limit of 400 frames, 8 s, keeps a car that never arrives from
    // hanging the test.
    for (int i = 0; i < 400 && results == 0; ++i) e->RunFrame();
    ASSERT_EQ(results, 1);
    EXPECT_GT(car.root->Node().Position().z, 17.0f);
    // Out through the far side, back to the start line, and in again.
    for (int i = 0; i < 100; ++i) e->RunFrame();
    // Without going back to InGame the second arrival would find Result already current, and no
    // new entry would be counted.
    manager->Fsm()->ChangeState(States::InGame);
    car.root->Node().SetPositionAndRotation({0, 0.0f, 0}, glm::quat(1, 0, 0, 0));
    // Moving the node does not stop the body, so its speed is cleared as well. The input still
    // holds 0.3, and the car sets off again by itself.
    car.body->SetVelocity(glm::vec3(0));
    for (int i = 0; i < 400 && results == 1; ++i) e->RunFrame();
    EXPECT_EQ(results, 2);
}

// Crash timer with 0.02 s steps and the default 1 s judge time and half-speed drain.
TEST_F(StageWorld, CrashTimerReportsAfterOneSecondOfContactInTotal) {
    engine::SceneObject* wall = AddTriggerBox(*e, "Wall", {0, 0, 0}, {2, 2, 2});
    auto* crash = wall->AddComponent<game::CrashCollider>();
    engine::SceneObject* car = Mover("Car", "Player", {10, 0, 0});
    Steps(2);

    car->Node().SetLocalPosition({0, 0, 0});
    // The timer advances before physics reports the contact, so a change of contact takes effect
    // one step later. That is why entering adds nothing yet and leaving still adds one step.
    Steps(1);  // the step that finds the contact
    ASSERT_TRUE(crash->IsCollision());
    Steps(30);  // 0.6 s of contact
    EXPECT_NEAR(crash->CrashTime(), 0.6f, 1e-4f);
    EXPECT_EQ(misses, 0);

    car->Node().SetLocalPosition({10, 0, 0});
    Steps(1);  // the step that finds it gone; this step still counted as contact
    EXPECT_FALSE(crash->IsCollision());
    EXPECT_NEAR(crash->CrashTime(), 0.62f, 1e-4f);
    // Free time drains at half speed: 20 steps of 0.02 s take off 20 x 0.01 = 0.2.
    Steps(20);  // 0.4 s free drains 0.2 s
    EXPECT_NEAR(crash->CrashTime(), 0.42f, 1e-4f);

    car->Node().SetLocalPosition({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(crash->CrashTime(), 0.41f, 1e-4f) << "the entering step still drains";
    // From 0.41, 29 steps add 0.58 and give 0.99. The next step makes it 1.01, the first total at
    // or above the judge time.
    Steps(29);  // 0.58 s: just short of 1 s
    EXPECT_NEAR(crash->CrashTime(), 0.99f, 1e-4f);
    EXPECT_EQ(misses, 0);
    Steps(1);
    EXPECT_EQ(misses, 1) << "the step that reaches 1.0 s reports";
    // Contact goes on, so the total grows from 1.01 by 5 x 0.02 to 1.11.
    Steps(5);
    EXPECT_EQ(misses, 1) << "further reports while in Miss change nothing";
    EXPECT_NEAR(crash->CrashTime(), 1.11f, 1e-4f) << "the total is not reset";
}

TEST_F(StageWorld, CrashTimerContinuousContactReportsAtTheFiftiethStep) {
    engine::SceneObject* wall = AddTriggerBox(*e, "Wall", {0, 0, 0}, {2, 2, 2});
    auto* crash = wall->AddComponent<game::CrashCollider>();
    Mover("Car", "Player", {0, 0, 0});
    Steps(1);  // contact found
    int steps = 0;
    float before = 0.0f;
    // The step limit ends the loop if no report ever comes; the checks on the count then fail.
    while (misses == 0 && steps < 100) {
        // Keeps the total from before the step, to show that the report came in the very step that
        // crossed 1.0 s.
        before = crash->CrashTime();
        Steps(1);
        ++steps;
    }
    // The first step whose total reaches 1.0 s: the 50th, or the 51st where fifty 0.02 s
    // steps summed in single precision fall a hair short of 1.0.
    EXPECT_LT(before, 1.0f);
    EXPECT_GE(crash->CrashTime(), 1.0f);
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 51);
}

TEST_F(StageWorld, CrashTimerDrainsToZeroAndNeverBelow) {
    engine::SceneObject* wall = AddTriggerBox(*e, "Wall", {0, 0, 0}, {2, 2, 2});
    auto* crash = wall->AddComponent<game::CrashCollider>();
    engine::SceneObject* car = Mover("Car", "Player", {0, 0, 0});
    Steps(41);  // found, then 0.8 s of contact
    EXPECT_NEAR(crash->CrashTime(), 0.8f, 1e-4f);
    car->Node().SetLocalPosition({10, 0, 0});
    // More than enough to empty the timer. The first step still adds 0.02, making 0.82, and the
    // other 99 could drain 0.99, so the total has to stop at zero.
    Steps(100);  // 2 s free
    EXPECT_FLOAT_EQ(crash->CrashTime(), 0.0f);
}

TEST_F(StageWorld, CrashTimerFlagClearsWhenEitherOfTwoOverlappingCollidersLeaves) {
    engine::SceneObject* wall = AddTriggerBox(*e, "Wall", {0, 0, 0}, {4, 4, 4});
    auto* crash = wall->AddComponent<game::CrashCollider>();
    Mover("Car", "Player", {-1, 0, 0});
    // An untagged body is enough to clear the flag when it leaves, although the tagged car stays
    // inside.
    engine::SceneObject* other = Mover("Rock", "Untagged", {1, 0, 0});
    Steps(11);
    EXPECT_TRUE(crash->IsCollision());
    float before = crash->CrashTime();
    other->Node().SetLocalPosition({30, 0, 0});
    Steps(1);
    EXPECT_FALSE(crash->IsCollision()) << "one flag, not a count";
    // Before the rock left the total was 10 x 0.02 = 0.2. The leaving step adds 0.02 and these ten
    // drain 0.1, which ends near 0.12.
    Steps(10);
    EXPECT_LT(crash->CrashTime(), before) << "drains although the car still overlaps";
}

TEST_F(StageWorld, DisabledTriggersReportNothing) {
    engine::SceneObject* goal = AddTriggerBox(*e, "Goal", {0, 0, 0}, {4, 4, 4});
    goal->AddComponent<game::Goal>();
    // Switches off the collider, not the Goal component.
    goal->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Mover("Car", "Player", {0, 0, 0});
    Steps(5);
    EXPECT_EQ(results, 0);
    // The car is already inside, yet switching the collider on must count as an entry at the next
    // step.
    goal->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(results, 1);
}

TEST(CarUserControl, PassesItsFourValuesEveryPhysicsStepWhileEnabled) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    AddStaticBox(*e, "Road", {0, -0.5f, 0}, {100, 1, 100});
    CarParts car = AddCar(*e, {0, 0.05f, 0});
    auto* input = car.root->AddComponent<game::CarUserControl>();
    // The vehicle is found as soon as the component is added, before any frame has run.
    EXPECT_EQ(input->Car(), car.vehicle);
    // Four different values, two of them negative, so swapped arguments or a lost sign would show.
    input->Handle = -0.5f;
    input->Accel = 0.2f;
    input->FootBrake = -0.1f;
    input->HandBrake = 0.4f;
    RunSeconds(*e, 0.1);
    EXPECT_FLOAT_EQ(car.vehicle->Steering(), -0.5f);
    EXPECT_FLOAT_EQ(car.vehicle->Accelerator(), 0.2f);
    EXPECT_FLOAT_EQ(car.vehicle->FootBrake(), -0.1f);
    EXPECT_FLOAT_EQ(car.vehicle->HandBrake(), 0.4f);
    // Disabled before the new value is written, so no physics step can pass 1.0 on.
    input->SetEnabled(false);
    input->Accel = 1.0f;
    RunSeconds(*e, 0.1);
    EXPECT_FLOAT_EQ(car.vehicle->Accelerator(), 0.2f) << "disabled: nothing passed, the last values act";
}

TEST(CarUserControl, WithoutAVehicleItDrivesNothing) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    auto* input = e->CreateObject("Box")->AddComponent<game::CarUserControl>();
    input->Accel = 1.0f;
    // The steps must run without touching the missing vehicle.
    RunSeconds(*e, 0.1);
    EXPECT_EQ(input->Car(), nullptr);
}

}  // namespace
