/*
 * Checks which calls the social and attribution starter components make on their kits, and in what
 * order, by reading the call log that each kit keeps. Every test builds an engine over a temporary
 * assets folder and adds the component to a new object. Running a frame then lets pending work
 * finish, such as the completion of the social kit's initialisation.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/platform/attribution/AttributionKit.h"
#include "engine/platform/social/SocialKit.h"
#include "game/GameTypes.h"
#include "game/ads/AttributionStarter.h"
#include "game/ads/SocialSdkManager.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class SdkStarterTest : public ::testing::Test {
protected:
    // The default argument lets the test framework construct the fixture without arguments.
    explicit SdkStarterTest(const std::string& settings = R"({"scenes": []})") : m_assets(testing_support::TempAssets::Settings{settings}) {
        engine = testing_support::MakeEngine(m_assets.Root());
        game::RegisterGameTypes(*engine);
    }
    engine::SocialKit& Social() { return *engine->System<engine::SocialKit>(); }
    void StartSocial() { engine->CreateObject("Social")->AddComponent<game::SocialSdkManager>(); }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the folder must outlast the engine that reads it.
    testing_support::TempAssets m_assets;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SdkStarterTest, TheSocialSdkReportsOneActivationOnceItsInitialisationCompletes) {
    StartSocial();
    // The kit is called while the component is being added; only the completion waits for a frame.
    EXPECT_EQ(Social().Calls(), Calls{"Init"});
    engine->RunFrame();
    EXPECT_EQ(Social().Calls(), (Calls{"Init", "InitComplete", "ActivateApp"}));
    EXPECT_TRUE(Social().IsInitialized());
}

TEST_F(SdkStarterTest, AResumeBeforeTheSocialSdkIsReadyInitialisesItAgain) {
    StartSocial();
    // No frame has run yet, so the first initialisation is still pending when the resume arrives.
    engine->SetPaused(true);
    engine->SetPaused(false);
    EXPECT_EQ(Social().Calls(), (Calls{"Init", "Init"}));
    engine->RunFrame();
    // Both initialisations were given the same callback; each reports the activation.
    EXPECT_EQ(Social().Calls(), (Calls{"Init", "Init", "InitComplete", "ActivateApp", "ActivateApp"}));
}

TEST_F(SdkStarterTest, APauseMakesNoSdkCallAndAResumeReportsAnActivation) {
    StartSocial();
    engine->RunFrame();
    std::size_t before = Social().Calls().size();
    engine->SetPaused(true);
    EXPECT_EQ(Social().Calls().size(), before);
    engine->SetPaused(false);
    EXPECT_EQ(Social().Calls().back(), "ActivateApp");
    // One activation comes from the completed initialisation and one from the resume; the pause
    // adds none.
    EXPECT_EQ(Social().ActivationCount(), 2);
}

TEST(AttributionStarterTest, StartsTheKitWithTheBuildsKeyAndTheReceiversName) {
    struct Case {
        const char* key;
        bool warned;
    };
    // The key that passes has 22 letters and digits. The others have 21 characters, 22 with a
    // hyphen, 23, and none, and each of them brings one warning.
    for (Case c : {Case{"RoadwheelDevKey0000001", false}, Case{"RoadwheelDevKey000001", true},
                   Case{"RoadwheelDevKey-000001", true}, Case{"RoadwheelDevKey00000012", true}, Case{"", true}}) {
        SCOPED_TRACE(c.key);
        testing_support::TempAssets assets(testing_support::TempAssets::Settings{std::string(R"({"scenes": [], "attribution": {"developerKey": ")") + c.key + R"("}})"});
        auto engine = testing_support::MakeEngine(assets.Root());
        game::RegisterGameTypes(*engine);
        // Capturing starts after the engine is built, so the count covers only what adding the
        // component and running the frame log.
        engine::LogCapture log;
        engine->CreateObject("Attribution")->AddComponent<game::AttributionStarter>();
        engine->RunFrame();
        auto& kit = *engine->System<engine::AttributionKit>();
        // The warning does not stop the start: a key of the wrong shape, even an empty one, is
        // still handed to the kit unchanged.
        EXPECT_EQ(kit.Calls(), (Calls{std::string("SetDeveloperKey ") + c.key,
                                      std::string("Init ") + c.key + " AttributionKitReceiver"}));
        EXPECT_EQ(log.Texts(engine::LogKind::Warning).size(), c.warned ? 1u : 0u);
    }
}

}  // namespace
