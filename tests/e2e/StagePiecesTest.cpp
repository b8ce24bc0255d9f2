// The shipped stages' new pieces as a player meets them: each group of ten has its own sky, the
// moving obstacles move on game time round the same path, and their crash volumes count.
#include "engine/content/ResourceFolder.h"
#include "engine/render/Sky.h"
#include "game/debug/Autopilot.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/StageSky.h"
#include "support/GameSession.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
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

// Stage 41 with its gate held shut: the moving obstacles' crash volumes count as any other.
class ShutGateSession : public StagePiecesTest {
protected:
    void SetUp() override {
        m_assets.CopyFrom(ROADWHEEL_ASSETS_DIR);
        const std::string file = "Scenes/Stage41.json";
        nlohmann::json scene = nlohmann::json::parse(engine::ReadTextFile(m_assets.Root() / file));
        std::function<void(nlohmann::json&)> stopMovers = [&](nlohmann::json& object) {
            if (object.value("name", "") == "Mover") {
                auto& components = object["components"];
                components.erase(std::remove_if(components.begin(), components.end(),
                                                [](const nlohmann::json& c) { return c["type"] == "Animator"; }),
                                 components.end());
            }
            if (object.contains("children")) {
                for (auto& child : object["children"]) stopMovers(child);
            }
        };
        for (auto& object : scene["objects"]) stopMovers(object);
        m_assets.Write(file, scene.dump());
        StagePiecesTest::SetUp();
    }
    std::filesystem::path AssetsRoot() const override { return m_assets.Root(); }

private:
    testing_support::TempAssets m_assets{testing_support::TempAssets::Settings{"{}"}};
};

TEST_F(ShutGateSession, DrivingIntoAGateThatStaysShutIsAMissBeforeIt) {
    engine->Preferences().SetInt("stage_id", 41);
    game::Autopilot autopilot(1);
    ASSERT_TRUE(RunUntil([&] {
        autopilot.BeforeFrame(*engine);
        return InState(States::Miss) || InState(States::Result);
    }, 60 * 60));
    EXPECT_TRUE(InState(States::Miss));
    glm::vec3 car = engine->Scenes().FindFirst<game::CarUserControl>()->Node().Position();
    EXPECT_GT(car.y, -1.0f);  // on the road, not in the water
    EXPECT_LT(car.z, WorldPositionOf("Gate1").z);  // the road runs along +z to the gate
}

}  // namespace
