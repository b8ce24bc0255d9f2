/*
 * Checks the ad manager's decisions before, during and after an ad, against an agent scripted by
 * the JSON given to AdFixture. The fixture creates the manager and runs one frame, so a test
 * starts with the agent initialised and the banner requested. Calls on the agent are recorded as
 * text and counted by prefix. Outcomes are read from reward counters, the error message, the log
 * and the flag that StartInterstitial returns.
 */
#include "AdTestFixture.h"


using adtest::AdFixture;
using engine::LogKind;
using game::AdManager;
using game::AdvertisingMode;


TEST(AdManagerTest, StartUpInitialisesTheAgentWithTheBuildsAppKeyAndLoadsTheBottomBanner) {
    AdFixture ads;
    const auto& calls = ads.Agent().Calls();
    // Guards the indexing below. All four calls come from the fixture's setup, and their order is
    // part of the check.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "Init test-app-key [RewardedVideo, Interstitial, Banner]");
    EXPECT_EQ(calls[1], "ValidateIntegration");
    EXPECT_EQ(calls[2], "ShouldTrackNetworkState true");
    EXPECT_EQ(calls[3], "LoadBanner Smart Bottom");
    EXPECT_GT(ads.Agent().BannerHeightShown(), 0.0f);
}

TEST(AdManagerTest, ModeOffGrantsTheRewardAtOnceAndSkipsTheInterstitialWithoutTheAgent) {
    // Being offline would otherwise bring up the network message, so its absence shows that the
    // mode is tested first.
    AdFixture ads(R"({"network": "None"})");
    ads.Ads().SetMode(AdvertisingMode::InActive);
    int rewards = 0;
    ads.Ads().ShowRewardVideo("Game_Over", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    auto running = adtest::StartInterstitial(ads.Ads());
    EXPECT_FALSE(*running);
    // The prefix Show matches both ShowRewardedVideo and ShowInterstitial, but not
    // ShouldTrackNetworkState from start-up.
    EXPECT_EQ(ads.CallCount("Show"), 0);
    EXPECT_FALSE(ads.ErrorShown());
    EXPECT_TRUE(ads.log.Texts(LogKind::Warning).empty());
}

// A capped placement grants the reward without a video, whereas being offline or having no video
// grants nothing and shows a message. The second case fails both of those checks, so its message
// tells which comes first.
TEST(AdManagerTest, RewardVideoChecksNetworkThenAvailabilityThenCapping) {
    struct Case {
        const char* name;
        const char* script;
        const char* message;  // empty: none shown
        int rewards;
    };
    const Case cases[] = {
        {"offline shows the network message", R"({"network": "None"})", AdManager::kNoNetworkMessage, 0},
        {"offline comes before availability", R"({"network": "None", "rewardedAvailable": false})",
         AdManager::kNoNetworkMessage, 0},
        {"no video shows the preparing message", R"({"rewardedAvailable": false})", AdManager::kPreparingMessage, 0},
        {"a capped placement grants at once", R"({"placements": {"Game_Over": {"limit": 0}}})", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdFixture ads(c.script);
        int rewards = 0;
        ads.Ads().ShowRewardVideo("Game_Over", [&] { ++rewards; });
        ads.RunFrames(2);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(ads.CallCount("ShowRewardedVideo"), 0);
        EXPECT_FALSE(ads.Ads().IsPlayingVideo());
        // Wrapping in std::string compares the text; comparing a const char* with a literal would
        // compare addresses.
        EXPECT_EQ(ads.ErrorShown(), std::string(c.message) != "");
        if (std::string(c.message) != "") {
            EXPECT_EQ(ads.ErrorText(), c.message);
        }
    }
}

TEST(AdManagerTest, InterstitialTaskEndsAtOnceWhenOfflineCappedOrNotReady) {
    struct Case {
        const char* name;
        const char* script;
        bool load;
        const char* message;
        const char* warning;
    };
    const Case cases[] = {
        {"offline shows the network message", R"({"network": "None"})", true, AdManager::kNoNetworkMessage, ""},
        {"capped only warns", R"({"placements": {"DefaultInterstitial": {"limit": 0}}})", true, "",
         AdManager::kCappedWarning},
        {"not loaded only warns", "{}", false, "", AdManager::kNotReadyWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdFixture ads(c.script);
        // Loading takes a frame to complete. The capped case loads first so that only the limit
        // can stop the ad; the last case skips this in order to be not ready.
        if (c.load) {
            ads.Ads().LoadInterstitial();
            ads.RunFrames(1);
        }
        auto running = adtest::StartInterstitial(ads.Ads());
        // The flag is already false with no frame run: the routine and its caller both finish
        // inside StartTask.
        EXPECT_FALSE(*running);
        ads.RunFrames(1);  // the message shows when the animator plays it
        EXPECT_EQ(ads.CallCount("ShowInterstitial"), 0);
        EXPECT_EQ(ads.ErrorShown(), std::string(c.message) != "");
        if (std::string(c.message) != "") {
            EXPECT_EQ(ads.ErrorText(), c.message);
        }
        std::vector<std::string> warnings;
        if (std::string(c.warning) != "") warnings.push_back(c.warning);
        EXPECT_EQ(ads.log.Texts(LogKind::Warning), warnings);
    }
}

TEST(AdManagerTest, AShownInterstitialEndsTheTaskInTheFrameAfterItCloses) {
    AdFixture ads;
    ads.Ads().LoadInterstitial();
    ads.RunFrames(1);
    auto running = adtest::StartInterstitial(ads.Ads());
    EXPECT_TRUE(ads.Ads().IsPlayingVideo());
    ads.RunUntilClosable();
    EXPECT_TRUE(*running);
    ads.TapClose();  // the release delivers closed; the ad task ends in that frame's task phase
    // The playing state ends with the closed event, a frame before the waiting caller resumes.
    EXPECT_FALSE(ads.Ads().IsPlayingVideo());
    EXPECT_TRUE(*running);
    ads.RunFrames(1);  // its caller, started before it, resumes in the next
    EXPECT_FALSE(*running);
    EXPECT_TRUE(ads.log.Contains(LogKind::Log, "OnInterstitialAdOpenedEvent"));
    EXPECT_TRUE(ads.log.Contains(LogKind::Log, "OnInterstitialAdShowSucceededEvent"));
    EXPECT_TRUE(ads.log.Contains(LogKind::Log, "OnInterstitialAdClosedEvent"));
    EXPECT_EQ(ads.Agent().DisplayCount("DefaultInterstitial"), 1);
}

TEST(AdManagerTest, APauseAndResumeArePassedToTheAgent) {
    AdFixture ads;
    ads.Engine().SetPaused(true);
    // Each pause change reaches the agent at once, without a frame.
    EXPECT_TRUE(ads.Agent().IsPaused());
    ads.Engine().SetPaused(false);
    EXPECT_FALSE(ads.Agent().IsPaused());
    EXPECT_EQ(ads.CallCount("OnApplicationPause"), 2);
}
