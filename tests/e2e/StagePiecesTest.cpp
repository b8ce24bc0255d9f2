// The shipped stages as a player sees them on the title screen: each group of ten has its own
// sky, and the moving obstacles move on game time, round and round the same path.
#include "engine/render/Sky.h"
#include "game/ingame/StageSky.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using testing_support::States;

class StagePiecesTest : public testing_support::GameSession {
protected:
    void OpenStage(int stage) {
        engine->Preferences().SetInt("stage_id", stage);
        WaitForTitle();
    }
    glm::vec3 WorldPositionOf(const std::string& name) {
        engine::SceneObject* object = engine->Scenes().FindByName(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->Node().Position() : glm::vec3(0.0f);
    }
};

class StageSkyTest : public StagePiecesTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageSkyTest, TheSkyTakesTheColoursOfTheStage) {
    OpenStage(GetParam());
    auto* sky = engine->Scenes().FindFirst<engine::Sky>();
    auto* own = engine->Scenes().FindFirst<game::StageSky>();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(sky->TopColor(), own->TopColor());
    EXPECT_EQ(sky->HorizonColor(), own->HorizonColor());
    EXPECT_EQ(sky->BottomColor(), own->BottomColor());
}

// The first stage of two groups (the tool checks that groups differ).
INSTANTIATE_TEST_SUITE_P(Groups, StageSkyTest, ::testing::Values(1, 25));

TEST_F(StagePiecesTest, ASliderMovesOnGameTimeAndIsBackWhereItWasAfterOneCycle) {
    OpenStage(25);  // the first slider: in from 5.6 m beside the road's middle to 2.6 m and back every 3 s
    const glm::vec3 start = WorldPositionOf("Mover");
    float nearest = 100.0f, furthest = 0.0f;
    const double began = engine->Clock().Time();
    while (engine->Clock().Time() - began < 3.0 - 1e-6) {  // one cycle of the headless 1/60 s clock
        engine->RunFrame();
        float across = std::abs(WorldPositionOf("Mover").x);
        nearest = std::min(nearest, across);
        furthest = std::max(furthest, across);
    }
    EXPECT_NEAR(nearest, 2.6f, 0.1f);
    EXPECT_NEAR(furthest, 5.6f, 0.1f);
    EXPECT_LT(glm::distance(start, WorldPositionOf("Mover")), 0.05f);
    EXPECT_TRUE(InState(States::Title));
}

}  // namespace
