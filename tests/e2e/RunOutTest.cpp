// After the goal the car keeps its last input: whatever the player does through the gate, the
// stage's run-out must hold the car, so that a clear stays a clear.
#include "game/debug/Autopilot.h"
#include "game/ingame/Goal.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <tuple>

namespace {

using testing_support::States;

enum class Through { HoldingStraight, HoldingFullLeftLock, HoldingFullRightLock, LettingGoAtTheGate };

constexpr double kWatchSeconds = 10.0;     // of game time after the goal
constexpr float kTakeOverMetres = 4.5f;    // car origin to the goal volume's near face
constexpr float kFullLockPastDegrees = 130.0f;  // a little past full lock: the car clamps it
constexpr float kMaxFingerStepDegrees = 60.0f;

int ShippedStageCount() {
    std::ifstream file(std::string(ROADWHEEL_ASSETS_DIR) + "/Resources/Param/GlobalParam.json");
    return nlohmann::json::parse(file)["Stage"]["STAGE_MAX"].get<int>();
}

class RunOutTest : public testing_support::GameSession, public ::testing::WithParamInterface<std::tuple<int, Through>> {
protected:
    int Stage() const { return std::get<0>(GetParam()); }
    Through Way() const { return std::get<1>(GetParam()); }

    game::CarUserControl* Car() { return engine->Scenes().FindFirst<game::CarUserControl>(); }
    game::Goal* GoalVolume() { return engine->Scenes().FindFirst<game::Goal>(); }

    // The car's origin in the goal volume's frame: z < 0 before the gate, x across the road.
    glm::vec3 CarSeenFromTheGoal() {
        const engine::PositionNode& goal = GoalVolume()->Node();
        return glm::inverse(goal.Rotation()) * (Car()->Node().Position() - goal.Position());
    }

    // The autopilot drives as a player would until the car is just short of the gate.
    bool DriveToJustBeforeTheGate() {
        game::Autopilot autopilot(1);
        return RunUntil([&] {
            if (InState(States::InGame) && Car() != nullptr && GoalVolume() != nullptr) {
                glm::vec3 local = CarSeenFromTheGoal();
                float toNearFace = -1.0f - local.z;  // the goal volume is 2 m deep
                if (toNearFace > 0.0f && toNearFace < kTakeOverMetres && std::abs(local.x) < 4.0f) return true;
            }
            autopilot.BeforeFrame(*engine);
            return autopilot.Finished();
        }, 60 * 120);
    }

    float FingerDegrees() {
        glm::vec2 offset = engine->GetInput().PointerPosition() - Hud()->WheelCentrePixels();
        return glm::degrees(std::atan2(offset.y, offset.x));
    }

    // Keeps the finger on the wheel (putting it down if the autopilot had let go to brake) and
    // circles it to full lock when the case asks for it; counter-clockwise turns left.
    void TakeTheWheel(float targetAngle) {
        if (!engine->GetInput().PointerHeld()) {
            engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
            engine->RunFrame();
        }
        if (Way() == Through::HoldingStraight || Way() == Through::LettingGoAtTheGate) return;
        float finger = FingerDegrees();
        while (std::abs(targetAngle - Hud()->CurrentAngle()) > 1.0f && InState(States::InGame)) {
            finger += std::clamp(targetAngle - Hud()->CurrentAngle(), -kMaxFingerStepDegrees, kMaxFingerStepDegrees);
            engine->GetInput().QueuePointerMove(WheelPoint(finger));
            engine->RunFrame();
        }
    }

    float TargetAngle() const {
        if (Way() == Through::HoldingFullLeftLock) return kFullLockPastDegrees;
        if (Way() == Through::HoldingFullRightLock) return -kFullLockPastDegrees;
        return 0.0f;
    }
};

TEST_P(RunOutTest, AClearStaysAClearForTenSecondsAndNextGoesOnToTheNextStage) {
    engine->Preferences().SetInt("stage_id", Stage());
    ASSERT_TRUE(DriveToJustBeforeTheGate()) << "the autopilot did not bring the car to the gate";
    ASSERT_TRUE(InState(States::InGame)) << "the stage ended before the gate";
    TakeTheWheel(TargetAngle());
    ASSERT_TRUE(RunUntil([&] { return !InState(States::InGame); }, 60 * 5));
    ASSERT_TRUE(InState(States::Result)) << "the car did not reach the goal after the take-over";
    ASSERT_TRUE(engine->GetInput().PointerHeld());  // the finger is on the wheel through the gate
    if (Way() == Through::LettingGoAtTheGate) engine->GetInput().QueuePointerUp(engine->GetInput().PointerPosition());

    double goalTime = engine->Clock().Time();
    while (engine->Clock().Time() < goalTime + kWatchSeconds && InState(States::Result)) engine->RunFrame();
    ASSERT_TRUE(InState(States::Result)) << "the clear turned into "
                                         << (InState(States::Miss) ? "a miss" : "another state") << " "
                                         << engine->Clock().Time() - goalTime << " s after the goal";

    if (engine->GetInput().PointerHeld()) {
        engine->GetInput().QueuePointerUp(engine->GetInput().PointerPosition());
        engine->RunFrame();
    }
    engine::Handle<game::InGameManager> visit(Manager());
    Tap("FinishRoot/NextButton");
    ASSERT_TRUE(RunUntil([&] { return !visit; }, 300));
    EXPECT_EQ(SavedStage(), game::InGameManager::NextStage(Stage(), ShippedStageCount()));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Through>>& info) {
    static const char* ways[] = {"HoldingStraight", "HoldingFullLeftLock", "HoldingFullRightLock", "LettingGoAtTheGate"};
    return "Stage" + std::to_string(std::get<0>(info.param)) + "_" + ways[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryStage, RunOutTest,
                         ::testing::Combine(::testing::Range(1, ShippedStageCount() + 1),
                                            ::testing::Values(Through::HoldingStraight, Through::HoldingFullLeftLock,
                                                              Through::HoldingFullRightLock,
                                                              Through::LettingGoAtTheGate)),
                         CaseName);

}  // namespace
