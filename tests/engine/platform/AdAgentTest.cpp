/*
 * Runs the ad agent in an engine whose project settings script how ads behave: availability,
 * placement limits, countdown length and network. Settings are written as JSON before the engine
 * starts, and a bad value stops the start. After that a test calls Init, shows an ad, runs frames
 * until the overlay lets it be closed, and checks events and state. The last test covers how a
 * single text assignment turns into a patch for the same settings.
 */
#include "engine/content/ContentError.h"
#include "engine/engine/Engine.h"
#include "engine/platform/ads/AdAgent.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

using engine::AdAgent;

// The temporary assets stay with the caller, who declares them before the engine so that they are
// destroyed after it.
std::unique_ptr<engine::Engine> EngineWithScript(testing_support::TempAssets& assets) {
    return testing_support::MakeEngine(assets.Root());
}

// The script is pasted in as raw JSON, not quoted, so it must be a valid JSON value itself: "{}"
// gives an adAgent object with nothing set.
std::string SettingsWith(const std::string& script) { return R"({"scenes": [], "adAgent": )" + script + "}"; }

// The quotes around the key in the expected text make the whole path match. A placement given as a
// plain 3 instead of an object is still reported under its limit key.
TEST(AdScriptTest, ABadValueStopsTheStartWithItsKeyNamed) {
    struct Case {
        const char* script;
        const char* key;
    };
    for (Case c : {Case{R"({"rewardedAvailable": 1})", "adAgent.rewardedAvailable"},
                   Case{R"({"countdownSeconds": 0})", "adAgent.countdownSeconds"},
                   Case{R"({"rewardedEventOrder": "Sometimes"})", "adAgent.rewardedEventOrder"},
                   Case{R"({"network": "Wifi"})", "adAgent.network"},
                   Case{R"({"placements": {"Game_Over": {"limit": -1}}})", "adAgent.placements.Game_Over.limit"},
                   Case{R"({"placements": {"Game_Over": 3}})", "adAgent.placements.Game_Over.limit"}}) {
        SCOPED_TRACE(c.script);
        testing_support::TempAssets assets(testing_support::TempAssets::Settings{SettingsWith(c.script)});
        try {
            EngineWithScript(assets);
            // Reached only when the engine starts despite the bad value, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("key '") + c.key + "'"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("ProjectSettings.json"), std::string::npos);
        }
    }
}

// The limit is 2, so the placement must still be open before the first and second showing and
// capped only after both. A placement that the settings don't mention stays uncapped.
TEST(AdAgentTest, APlacementIsCappedOnceItHasBeenShownItsLimitOfTimes) {
    testing_support::TempAssets assets(
        testing_support::TempAssets::Settings{SettingsWith(R"({"placements": {"Game_Over": {"limit": 2}}})")});
    auto engine = EngineWithScript(assets);
    AdAgent& agent = *engine->System<AdAgent>();
    agent.Init("key", {engine::AdUnit::RewardedVideo});
    int closes = 0;
    agent.Events().onRewardedVideoAdClosed.Add([&] { ++closes; });
    for (int shown = 0; shown < 2; ++shown) {
        EXPECT_FALSE(agent.IsRewardedVideoPlacementCapped("Game_Over"));
        agent.ShowRewardedVideo("Game_Over");
        while (!agent.Overlay().IsCloseButtonReady()) engine->RunFrame();
        // Stands in for the player's tap. It comes only after the countdown has made the button
        // ready, and a frame follows before the next round.
        agent.Overlay().onCloseTapped.Invoke();
        engine->RunFrame();
    }
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(agent.IsRewardedVideoPlacementCapped("Game_Over"));
    EXPECT_FALSE(agent.IsRewardedVideoPlacementCapped("Level_Complete"));
}

TEST(AdAgentTest, LosingTheNetworkWhileTrackingMakesTheRewardedVideoUnavailable) {
    testing_support::TempAssets assets(testing_support::TempAssets::Settings{SettingsWith("{}")});
    auto engine = EngineWithScript(assets);
    AdAgent& agent = *engine->System<AdAgent>();
    agent.Init("key", {engine::AdUnit::RewardedVideo});
    agent.ShouldTrackNetworkState(true);
    std::vector<bool> changes;
    // Added after tracking is switched on, so the list holds only the changes from here on. The
    // exact comparison at the end also rules out repeated reports of the same state.
    agent.Events().onRewardedVideoAvailabilityChanged.Add([&](bool available) { changes.push_back(available); });
    EXPECT_TRUE(agent.IsRewardedVideoAvailable());
    engine->App().SetForcedReachability(engine::NetworkReachability::None);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_FALSE(agent.IsRewardedVideoAvailable());
    // Clearing the forced value brings back the platform's own network state, and the video
    // becomes available again.
    engine->App().SetForcedReachability(std::nullopt);
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// The same 60 frames run twice. While paused they must leave the button unready; after resuming
// they must be enough to finish the 0.5 second countdown, so the pause alone makes the difference.
TEST(AdAgentTest, TheCountdownStandsStillWhileTheApplicationIsPaused) {
    testing_support::TempAssets assets(testing_support::TempAssets::Settings{SettingsWith(R"({"countdownSeconds": 0.5})")});
    auto engine = EngineWithScript(assets);
    AdAgent& agent = *engine->System<AdAgent>();
    agent.Init("key", {engine::AdUnit::Interstitial});
    agent.LoadInterstitial();
    engine->RunFrame();
    agent.ShowInterstitial("DefaultInterstitial");
    // Only the agent is told of the pause. The engine keeps running frames, which is what could
    // wrongly move the countdown on.
    agent.OnApplicationPause(true);
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_FALSE(agent.Overlay().IsCloseButtonReady());
    agent.OnApplicationPause(false);
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_TRUE(agent.Overlay().IsCloseButtonReady());
}

// Dots in the key become nested objects. The value is tried as JSON first, so 3 becomes a number
// and false a boolean, while None is not JSON and stays the text "None".
TEST(ProjectSettingsPatchTest, AnAssignmentBecomesANestedPatchWithItsValueReadAsJsonElseText) {
    struct Case {
        const char* assignment;
        const char* patch;
    };
    for (Case c : {Case{"ads.interstitialEveryNthNext=3", R"({"ads": {"interstitialEveryNthNext": 3}})"},
                   Case{"adAgent.network=None", R"({"adAgent": {"network": "None"}})"},
                   Case{"adAgent.rewardedAvailable=false", R"({"adAgent": {"rewardedAvailable": false}})"},
                   Case{R"(adAgent.placements={"Game_Over": {"limit": 1}})",
                        R"({"adAgent": {"placements": {"Game_Over": {"limit": 1}}}})"}}) {
        SCOPED_TRACE(c.assignment);
        EXPECT_EQ(engine::ProjectSettings::PatchFromAssignment(c.assignment), nlohmann::json::parse(c.patch));
    }
    // In turn: no equals sign, no key at all, an empty first part and an empty middle part.
    for (const char* bad : {"ads.appKey", "=3", ".ads=1", "ads..key=1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::ProjectSettings::PatchFromAssignment(bad), engine::ContentError);
    }
}

}  // namespace
