// The advertising pieces in the real game: the banner the boot scene loads, the SDK starters, and
// interstitials between stages when the build asks for them, closed by the autopilot's taps.
#include "engine/platform/ads/AdAgent.h"
#include "engine/platform/attribution/AttributionKit.h"
#include "engine/platform/social/SocialKit.h"
#include "game/ads/AdManager.h"
#include "game/debug/Autopilot.h"
#include "support/GameSession.h"

namespace {

using testing_support::GameSession;
using testing_support::States;

class AdsFlowTest : public GameSession {
protected:
    engine::AdAgent& Agent() { return *engine->System<engine::AdAgent>(); }
    // Plays stages with the autopilot until it is done (or a frame limit).
    game::Autopilot& Autoplay(int stages) {
        // Kept in a member because ClearedCount reads the results after this method has returned.
        // The pointer is null until then, so Autoplay has to come first.
        m_autopilot = std::make_unique<game::Autopilot>(stages);
        // The frame limit ends a run that gets stuck; the tests then see it as too few cleared
        // stages.
        for (int frame = 0; frame < 200000 && !m_autopilot->Finished(); ++frame) {
            m_autopilot->BeforeFrame(*engine);
            engine->RunFrame();
        }
        return *m_autopilot;
    }
    int ClearedCount() {
        int cleared = 0;
        for (const auto& result : m_autopilot->Results()) cleared += result.cleared ? 1 : 0;
        return cleared;
    }
    int AgentCalls(const std::string& prefix) {
        int count = 0;
        // rfind with position 0 can match only at the start, so this counts the calls that begin
        // with the prefix.
        for (const auto& call : Agent().Calls()) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // Corner 0 is the bottom left one and corner 2 the top right one, as the banner's (0, 0) and
    // (540, 50) show.
    float BottomOf(engine::SceneObject& object) { return object.GetComponent<engine::LayoutRect>()->WorldCorners()[0].y; }

private:
    std::unique_ptr<game::Autopilot> m_autopilot;
};

class AdsBetweenStagesTest : public AdsFlowTest {
protected:
    AdsBetweenStagesTest() {
        // GoogleTest runs a fixture's constructor before its SetUp, so the patch is already set by
        // then.
        settingsPatch = nlohmann::json::parse(R"({"ads": {"interstitialEveryNthNext": 3},
            "adAgent": {"placements": {"DefaultInterstitial": {"limit": 3}}}})");
    }
};

TEST_F(AdsFlowTest, TheBootScenesManagersStartTheSdksOnceAndKeepTheAdManagerAcrossReloads) {
    WaitForTitle();
    game::AdManager* ads = game::AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(engine->System<engine::SocialKit>()->Calls(), (std::vector<std::string>{"Init", "InitComplete", "ActivateApp"}));
    auto& attribution = *engine->System<engine::AttributionKit>();
    EXPECT_TRUE(attribution.IsInitialised());
    EXPECT_EQ(attribution.DeveloperKey(), "RoadwheelDevKey0000001");
    EXPECT_EQ(attribution.ReceiverObjectName(), "AttributionKitReceiver");
    // Checked as the first call, so nothing may ask the agent for an ad before it has been
    // initialised.
    EXPECT_EQ(Agent().Calls().front(), "Init roadwheel-test-app-key [RewardedVideo, Interstitial, Banner]");

    // Missing a stage and retrying leads back to the title, which loads the scenes a second time.
    // The checks after it show that this neither replaces the manager nor starts the SDKs again.
    Tap("TitleRoot/StartButton");
    ASSERT_TRUE(RunUntil([&] { return InState(States::InGame); }));
    Manager()->Miss();
    ASSERT_TRUE(RunUntil([&] { return InState(States::Miss); }));
    RunSeconds(0.5);
    Tap("MissRoot/RetryButton");
    WaitForTitle();
    EXPECT_EQ(game::AdManager::Instance(), ads);
    // The space after Init keeps out calls whose longer names merely begin with the same letters.
    EXPECT_EQ(AgentCalls("Init "), 1);
    EXPECT_EQ(engine->System<engine::SocialKit>()->ActivationCount(), 1);
}

TEST_F(AdsFlowTest, TheBannerShowsAlongTheBottomWhileDrivingBelowTheWheelAndEveryHudButton) {
    WaitForTitle();
    Tap("TitleRoot/StartButton");
    ASSERT_TRUE(RunUntil([&] { return InState(States::InGame); }));
    engine::SceneObject* banner = Agent().Overlay().Banner();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveInHierarchy());
    EXPECT_EQ(banner->Name(), "TestAdBanner");
    auto corners = banner->GetComponent<engine::LayoutRect>()->WorldCorners();
    EXPECT_EQ(corners[0], glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(corners[2], glm::vec2(540.0f, 50.0f));
    for (const char* path : {"HUDRoot/Wheel", "HUDRoot/GearButton", "HUDRoot/CameraNearButton", "HUDRoot/CameraFarButton"}) {
        SCOPED_TRACE(path);
        // The banner's top edge is at 50, so a control whose bottom edge is at exactly 50 still
        // passes: touching is allowed, overlapping is not.
        EXPECT_GE(BottomOf(*HudObject(path)), corners[2].y);
    }
}

TEST_F(AdsFlowTest, TheShippedBuildShowsNoInterstitialBetweenStages) {
    Autoplay(3);
    EXPECT_EQ(ClearedCount(), 3);
    EXPECT_EQ(AgentCalls("ShowInterstitial"), 0);
    // Loading is checked as well as showing, so an interstitial fetched but never displayed would
    // also fail.
    EXPECT_EQ(AgentCalls("LoadInterstitial"), 0);
}

TEST_F(AdsBetweenStagesTest, TheAutopilotClearsEveryStageClosingEachInterstitialWithItsCloseButton) {
    game::Autopilot& autopilot = Autoplay(15);
    EXPECT_FALSE(autopilot.GaveUp());
    EXPECT_EQ(ClearedCount(), 15);
    // Fourteen NEXTs: a break after the 3rd, 6th, 9th and 12th; the placement's limit of three
    // caps the last one.
    EXPECT_EQ(Agent().DisplayCount("DefaultInterstitial"), 3);
    EXPECT_EQ(AgentCalls("close tapped"), 3);
    // The fourth break is the one the limit refuses. It leaves a single warning and no closed
    // event, hence 1 here and 3 below.
    EXPECT_EQ(log.Count(engine::LogKind::Warning, game::AdManager::kCappedWarning), 1);
    EXPECT_EQ(log.Count(engine::LogKind::Log, "OnInterstitialAdClosedEvent"), 3);
    EXPECT_FALSE(Agent().IsShowingAd());
}

}  // namespace
