/*
 * Steps a world built from the UI/LoadingCanvas template frame by frame and reads the loading bar
 * back as the x scale of Gauge/Bar. The expected fill is a sum of two parts: elapsed time at 0.05
 * per second, capped at 0.5, and half of the reported progress. Each test calls StartLoading
 * before it reports progress or lets time pass. EndLoading and ShowError both stop the bar, the
 * first at full and the second where it stands.
 */
#include "game/scenes/LoadingManager.h"
#include "game/GameTypes.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One frame runs before Instance() is asked, so the manager is fetched after the canvas has been
// through its first frame.
struct LoadingWorld : testsupport::UiWorld {
    LoadingWorld() {
        game::RegisterGameTypes(engine);
        root = engine.Instantiate("UI/LoadingCanvas");
        engine.RunFrame();
        manager = game::LoadingManager::Instance();
    }
    float Fill() { return root->Find("Gauge/Bar")->Node().LocalScale().x; }
    void Seconds(float seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame, so a product just under a
        // whole number loses none: 2.0 s gives 120.5 and so 120 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.RunFrame();
    }
    engine::SceneObject* root = nullptr;
    game::LoadingManager* manager = nullptr;
};

TEST(LoadingManager, TheBarStartsEmptyAndTimeFillsAtMostHalfOfIt) {
    LoadingWorld world;
    ASSERT_NE(world.manager, nullptr);
    EXPECT_FLOAT_EQ(world.Fill(), 0.0f);
    EXPECT_FLOAT_EQ(world.root->Find("Gauge/Bar")->Node().LocalScale().y, 1.0f);
    world.manager->StartLoading();
    world.Seconds(2.0f);
    EXPECT_NEAR(world.Fill(), 0.1f, 1e-4f);  // 0.05 per second
    world.Seconds(18.0f);
    EXPECT_FLOAT_EQ(world.Fill(), 0.5f);  // 20 s: half, never more
}

TEST(LoadingManager, ProgressAddsItsHalfAndNeverGoesBack) {
    LoadingWorld world;
    world.manager->StartLoading();
    world.manager->UpdateProgress(0.3f);
    EXPECT_NEAR(world.Fill(), 0.15f, 1e-6f);  // drawn at once, no time yet
    // A lower value is ignored: progress stays 0.3 and still counts for 0.15 in the sum below.
    world.manager->UpdateProgress(0.2f);
    EXPECT_FLOAT_EQ(world.manager->Progress(), 0.3f);
    world.Seconds(1.0f);
    EXPECT_NEAR(world.Fill(), 0.05f + 0.15f, 1e-4f);
}

TEST(LoadingManager, EndLoadingFillsTheBarAtOnceAndItStaysFull) {
    LoadingWorld world;
    world.manager->StartLoading();
    world.Seconds(0.5f);
    world.manager->EndLoading();
    EXPECT_FLOAT_EQ(world.Fill(), 1.0f);
    world.manager->UpdateProgress(1.0f);
    world.Seconds(1.0f);
    EXPECT_FLOAT_EQ(world.Fill(), 1.0f);
    EXPECT_FALSE(world.manager->IsStart());

    world.manager->SetActive(false);
    EXPECT_FALSE(world.root->ActiveSelf());
    world.manager->SetActive(true);
    EXPECT_TRUE(world.root->ActiveSelf());
}

TEST(LoadingManager, AnErrorShowsTheScreenWithTheMessageAndStopsTheBarWhereItIs) {
    LoadingWorld world;
    world.manager->StartLoading();
    world.manager->UpdateProgress(0.4f);
    world.Seconds(1.0f);
    // Hidden here so that ShowError has to turn the screen on itself; the fill is 0.05 + 0.2 =
    // 0.25.
    world.manager->SetActive(false);
    float fill = world.Fill();

    world.manager->ShowError("Stage 3 cannot be set up: PlayerStart is not found");
    // Two more seconds would add 0.1 if time still counted.
    world.Seconds(2.0f);
    EXPECT_TRUE(world.root->ActiveSelf());
    EXPECT_EQ(world.root->Find("Caption")->GetComponent<engine::TextLabel>()->Text(),
              "Stage 3 cannot be set up: PlayerStart is not found");
    EXPECT_FALSE(world.manager->IsStart());
    EXPECT_FLOAT_EQ(world.Fill(), fill);
}

TEST(LoadingManager, TheBarGrowsFromItsLeftEnd) {
    LoadingWorld world;
    world.manager->StartLoading();
    world.manager->UpdateProgress(0.5f);
    world.engine.RunFrame();
    auto* bar = world.root->Find("Gauge/Bar")->GetComponent<engine::LayoutRect>();
    auto* gauge = world.root->Find("Gauge")->GetComponent<engine::LayoutRect>();
    auto barCorners = bar->WorldCorners();
    auto gaugeCorners = gauge->WorldCorners();
    EXPECT_NEAR(barCorners[0].x, gaugeCorners[0].x, 1e-3f);
    float gaugeWidth = gaugeCorners[1].x - gaugeCorners[0].x;
    EXPECT_NEAR(barCorners[1].x - barCorners[0].x, gaugeWidth * world.Fill(), 1e-2f);
}

}  // namespace
