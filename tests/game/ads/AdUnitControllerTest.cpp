/*
 * Checks how the rewarded, interstitial and banner controllers react to the agent's events,
 * including failures and both orders of reward and close. The JSON passed to AdFixture picks the
 * event order or the failure. Show and load results arrive on a later frame, so a test can read
 * the state right after the call and again once frames have run.
 */
#include "AdTestFixture.h"

#include "game/ads/RewardVideoController.h"

using adtest::AdFixture;
using engine::LogKind;

TEST(RewardVideoControllerTest, RewardThenCloseGrantsOnceAndTheCloseFindsNothingLeft) {
    AdFixture ads(R"({"rewardedEventOrder": "RewardThenClose"})");
    int rewards = 0;
    ads.Ads().ShowRewardVideo("Game_Over", [&] { ++rewards; });
    EXPECT_TRUE(ads.Ads().IsPlayingVideo());
    ads.RunUntilClosable();
    ads.RunFrames(1);
    EXPECT_EQ(rewards, 1);
    // The playing state ends with the reward, while the ad is still on screen waiting for the tap.
    EXPECT_FALSE(ads.Ads().IsPlayingVideo());
    ads.TapClose();
    // The reward was used up when it was granted, so the close event has none left to drop: the
    // count stays 1 and no error is logged.
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ads.log.Contains(LogKind::Log, "OnRewardedVideoAdRewardedEvent : Game_Over"));
    EXPECT_TRUE(ads.log.Contains(LogKind::Log, "OnRewardedVideoAdStartedEvent"));
    EXPECT_TRUE(ads.log.Contains(LogKind::Log, "OnRewardedVideoAdEndedEvent"));
    EXPECT_TRUE(ads.log.Texts(LogKind::Error).empty());
}

TEST(RewardVideoControllerTest, CloseThenRewardDropsTheRewardAndLogsThatNoneIsHeld) {
    AdFixture ads(R"({"rewardedEventOrder": "CloseThenReward"})");
    int rewards = 0;
    ads.Ads().ShowRewardVideo("Level_Complete", [&] { ++rewards; });
    ads.RunUntilClosable();
    ads.RunFrames(1);
    EXPECT_EQ(rewards, 0);
    // The tap delivers the close first, which drops the held reward, and then the reward event,
    // which finds none and logs the error. The text is compared exactly.
    ads.TapClose();
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads.Ads().IsPlayingVideo());
    EXPECT_EQ(ads.log.Texts(LogKind::Error), std::vector<std::string>{"rewardAcction is null"});
}

TEST(RewardVideoControllerTest, AShowFailureGrantsNothingAndEndsThePlayingState) {
    AdFixture ads(R"({"rewardedShowFails": true})");
    int rewards = 0;
    ads.Ads().ShowRewardVideo("Game_Over", [&] { ++rewards; });
    // The failure has not arrived yet; it comes in the next frame and clears this state.
    EXPECT_TRUE(ads.Ads().IsPlayingVideo());
    ads.RunFrames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads.Ads().IsPlayingVideo());
    EXPECT_EQ(ads.log.Texts(LogKind::Error), std::vector<std::string>{"520 : rewarded video show failed"});
}

TEST(InterstitialControllerTest, AShowFailureEndsTheWaitingTask) {
    AdFixture ads(R"({"interstitialShowFails": true})");
    ads.Ads().LoadInterstitial();
    ads.RunFrames(1);
    auto running = adtest::StartInterstitial(ads.Ads());
    EXPECT_TRUE(*running);
    ads.RunFrames(2);  // the failure ends the ad task, then its caller resumes
    EXPECT_FALSE(*running);
    EXPECT_EQ(ads.log.Texts(LogKind::Error), std::vector<std::string>{"520 : interstitial show failed"});
}

TEST(InterstitialControllerTest, ALoadFailureClearsThePlayingFlagEvenWithNoAdOnScreen) {
    AdFixture ads(R"({"interstitialLoadFails": true})");
    // Set by hand, with no ad shown, to prove that the load failure alone clears the flag.
    ads.Ads().SetIsPlayingVideo(true);
    ads.Ads().LoadInterstitial();
    ads.RunFrames(1);
    EXPECT_FALSE(ads.Ads().IsPlayingVideo());
    EXPECT_EQ(ads.log.Texts(LogKind::Error), std::vector<std::string>{"520 : interstitial load failed"});
}

TEST(InterstitialControllerTest, EachActivationOfTheManagerSubscribesTheHandlersOnceMore) {
    AdFixture ads;
    EXPECT_EQ(ads.Agent().Events().onInterstitialAdClosed.Size(), 1u);
    EXPECT_EQ(ads.Agent().Events().onInterstitialAdLoadFailed.Size(), 1u);
    ads.ManagerObject().SetActive(false);
    ads.ManagerObject().SetActive(true);
    EXPECT_EQ(ads.Agent().Events().onInterstitialAdClosed.Size(), 2u);
    // Rewarded handlers come from the first frame only.
    EXPECT_EQ(ads.Agent().Events().onRewardedVideoAdClosed.Size(), 1u);

    ads.Ads().LoadInterstitial();
    ads.RunFrames(1);
    // Goes to the agent directly, so no waiting task or manager check takes part in what follows.
    ads.Agent().ShowInterstitial("DefaultInterstitial");
    ads.RunUntilClosable();
    ads.TapClose();
    // One close gives two log lines, since each subscription calls the handler.
    EXPECT_EQ(ads.log.Count(LogKind::Log, "OnInterstitialAdClosedEvent"), 2);
}

TEST(BannerControllerTest, HideAndShowToggleTheLoadedBanner) {
    AdFixture ads;
    auto* banner = ads.ManagerObject().GetComponent<game::BannerController>();
    ASSERT_NE(banner, nullptr);
    banner->Hide();
    // Hiding takes effect without a frame. The banner was already loaded during the fixture's
    // setup.
    EXPECT_EQ(ads.Agent().BannerHeightShown(), 0.0f);
    banner->Show();
    EXPECT_EQ(ads.Agent().BannerHeightShown(), 50.0f);
}
