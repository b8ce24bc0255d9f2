// The stage set-up as a player meets it: a slow disk, and stages that cannot be set up, on the
// first visit and on a retry. The real content boots headless, from a changed copy where needed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ResourceFolder.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "support/GameSession.h"
#include "support/TestAssets.h"

namespace {

using States = game::InGameManager::States;
using testing_support::TempAssets;

// The parameter is the number of frames the headless scene read takes.
class SlowDiskTest : public testing_support::GameSession, public ::testing::WithParamInterface<int> {};

TEST_P(SlowDiskTest, TheSetUpWaitsForAStageSceneThatTakesManyFramesToReadAndReachesTitle) {
    // Set before the title is awaited, so that the read of the stage scene is already slowed.
    engine->Scenes().SetHeadlessReadFrames(GetParam());
    WaitForTitle();
    engine::SceneObject* start = engine->Scenes().FindWithTag("PlayerStart");
    ASSERT_NE(start, nullptr);
    auto* car = engine->Scenes().FindFirst<game::CarUserControl>();
    ASSERT_NE(car, nullptr);
    // The start marker comes from the stage scene, so a car parented to it shows that the set-up
    // waited for the read before placing the car.
    EXPECT_EQ(car->Owner().Parent(), start);
    EXPECT_EQ(engine->Scenes().FindByName("LoadingCanvas"), nullptr);  // hidden
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Texts(engine::LogKind::Error).empty()) << log.Texts(engine::LogKind::Error).front();
}

INSTANTIATE_TEST_SUITE_P(ReadFrames, SlowDiskTest, ::testing::Values(2, 12));

// Changes the first match only. When the text is absent the assertion leaves this helper before
// the write, so a changed asset fails the test instead of letting it run on unbroken content.
void Replace(const TempAssets& assets, const std::string& file, const std::string& from, const std::string& to) {
    std::string text = engine::ReadTextFile(assets.Root() / file);
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    assets.Write(file, text.replace(at, from.size(), to));
}

// A session over a copy of the real assets, broken before the boot by the test.
class BrokenAssetsSession : public testing_support::GameSession {
protected:
    // The order matters: the copy must exist before it can be broken, and it must be broken before
    // the base class boots the game from it. Calling BreakAssets here and not in a constructor
    // lets the override of the derived fixture run.
    void SetUp() override {
        m_assets.CopyFrom(ROADWHEEL_ASSETS_DIR);
        BreakAssets(m_assets);
        GameSession::SetUp();
    }
    // Does nothing by default, so a test can boot from an intact copy and break it later, as the
    // retry test does.
    virtual void BreakAssets(const TempAssets&) {}
    std::filesystem::path AssetsRoot() const override { return m_assets.Root(); }

    engine::SceneObject* LoadingCanvas() { return engine->Scenes().FindByName("LoadingCanvas"); }
    // Follows the canvas, caption and label without null checks, so ExpectErrorScreen first
    // asserts that the canvas is there.
    std::string LoadingCaption() { return LoadingCanvas()->Find("Caption")->GetComponent<engine::TextLabel>()->Text(); }
    // The error screen: the loading screen up with the message, the fade clear above it, no HUD
    // screens, the error logged once and the run marked as failed (and, headless, quitting).
    void ExpectErrorScreen(const std::string& message) {
        ASSERT_NE(LoadingCanvas(), nullptr);
        EXPECT_EQ(LoadingCaption(), message);
        EXPECT_EQ(engine->Scenes().FindByName("FadeImage"), nullptr);
        EXPECT_EQ(Hud(), nullptr);
        ASSERT_NE(Manager(), nullptr);
        EXPECT_FALSE(Manager()->IsBegin());
        EXPECT_EQ(log.Count(engine::LogKind::Error, message), 1)
            << ::testing::PrintToString(log.Texts(engine::LogKind::Error));
        // An empty optional becomes an empty text, so a run not marked as failed shows up as a
        // plain mismatch with the message.
        EXPECT_EQ(engine->App().FailureReason().value_or(""), message);
        EXPECT_TRUE(engine->App().IsQuitRequested());
    }

private:
    // GoogleTest makes a new fixture for each test, so each one breaks its own copy and the real
    // assets stay as they are.
    TempAssets m_assets{TempAssets::Settings{"{}"}};
};

// One way to break the assets. The name also becomes the end of the test's name, so it must be
// unique and made of letters and digits. The reason is what follows "Stage 1 cannot be set up: "
// in the message.
struct Breakage {
    const char* name;
    std::function<void(const TempAssets&)> apply;
    std::string reason;
};

// GoogleTest finds this by argument-dependent lookup. Without it a parameter would be printed as
// raw bytes.
void PrintTo(const Breakage& breakage, std::ostream* out) { *out << breakage.name; }

class StageSetUpFailureTest : public BrokenAssetsSession, public ::testing::WithParamInterface<Breakage> {
protected:
    void BreakAssets(const TempAssets& assets) override { GetParam().apply(assets); }
};

TEST_P(StageSetUpFailureTest, KeepsTheLoadingScreenUpWithTheErrorInsteadOfFadingIn) {
    // Runs for a fixed time because Title is not expected to come. Going on well past the failure
    // also gives a repeated error the chance to spoil the count of one.
    RunSeconds(10.0);
    ExpectErrorScreen("Stage 1 cannot be set up: " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Breakages, StageSetUpFailureTest,
    ::testing::Values(Breakage{"StageSceneMissing", [](const TempAssets& a) { a.Remove("Scenes/Stage1.json"); },
                               "Scenes/Stage1 cannot be loaded"},
                      Breakage{"StageSceneNotJson",
                               [](const TempAssets& a) { a.Write("Scenes/Stage1.json", "{\"objects\": ["); },
                               "Scenes/Stage1 cannot be loaded"},
                      Breakage{"NoStartMarker",
                               [](const TempAssets& a) {
                                   // The marker object stays and just loses its tag, so the scene
                                   // loads and the set-up fails at the search for the start.
                                   Replace(a, "Scenes/Stage1.json", "\"tag\": \"PlayerStart\"",
                                           "\"tag\": \"Untagged\"");
                               },
                               "PlayerStart is not found"},
                      Breakage{"NoCarTemplate", [](const TempAssets& a) { a.Remove("Resources/PlayerCar.json"); },
                               "PlayerCar cannot be made"},
                      Breakage{"NoHudTemplate", [](const TempAssets& a) { a.Remove("Resources/InGameUICanvas.json"); },
                               "InGameUICanvas cannot be made"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

using StageLostOnRetryTest = BrokenAssetsSession;

TEST_F(StageLostOnRetryTest, AStageThatCannotBeLoadedOnARetryShowsTheErrorInsteadOfFadingIntoAnEmptyStage) {
    WaitForTitle();
    // The first visit has already read the scene, so the loss is met when the retry reads it
    // again.
    std::filesystem::remove(AssetsRoot() / "Scenes/Stage1.json");  // the disk loses it during play

    // Full right lock off the side of the road: Miss, then retry.
    Tap("TitleRoot/StartButton");
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    engine->RunFrame();
    // Four moves, to 60, 30, 0 and -30 degrees, turn the wheel 120 degrees from the grab at 90.
    // Each move gets its own frame, and the pointer stays down until the miss so that the lock is
    // held.
    for (float angle = 60.0f; angle >= -30.0f; angle -= 30.0f) {
        engine->GetInput().QueuePointerMove(WheelPoint(angle));
        engine->RunFrame();
    }
    ASSERT_TRUE(RunUntil([&] { return InState(States::Miss); }, 60 * 20));
    engine->GetInput().QueuePointerUp(WheelPoint(-30.0f));
    RunSeconds(0.5);
    // Taken before the tap, because the handle turns false when this manager is destroyed. That is
    // how the test knows the old visit is over and that the screen checked below belongs to the
    // retry.
    engine::Handle<game::InGameManager> firstVisit(Manager());
    Tap("MissRoot/RetryButton");
    ASSERT_TRUE(RunUntil([&] { return !firstVisit; }, 200));

    RunSeconds(3.0);
    ExpectErrorScreen("Stage 1 cannot be set up: Scenes/Stage1 cannot be loaded");
}

}  // namespace
