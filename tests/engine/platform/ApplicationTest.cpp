/*
 * Checks the application object that games talk to: opening web addresses, network reachability,
 * pause and quit, and failure reporting. The fixture builds a headless engine, so what would reach
 * the system is recorded by the platform and can be read back. Calls go in through App() or the
 * engine, and the result is seen in the platform, the log or a listening component.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

using engine::LogKind;
using engine::NetworkReachability;

// The assets are declared before the engine because the constructor builds the engine from them,
// and they are destroyed after it.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() : engine(assets.MakeEngine()) {}
    // An unchecked cast, valid only while the fixture's engine runs on the headless platform.
    engine::HeadlessPlatform& Headless() { return static_cast<engine::HeadlessPlatform&>(engine->GetPlatform()); }
    audio_test::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
};

// The scheme is accepted in capitals too, and each address is recorded exactly as it was given.
TEST_F(ApplicationTest, WebAddressesReachThePlatformAndAHeadlessRunRecordsThem) {
    EXPECT_TRUE(engine->App().OpenUrl("https://example.org/privacy?lang=en"));
    EXPECT_TRUE(engine->App().OpenUrl("HTTP://example.org"));
    EXPECT_EQ(Headless().OpenedUrls(), (std::vector<std::string>{"https://example.org/privacy?lang=en", "HTTP://example.org"}));
}

struct RefusedAddress {
    const char* url;
    const char* reason;
};

// The reasons show which check answers: an address with no scheme gets the scheme error, while one
// with a good scheme but no double slash, or nothing between the slashes, lacks a host.
TEST_F(ApplicationTest, AnythingButAWebAddressIsRefusedWithAClearError) {
    const RefusedAddress cases[] = {
        {"file:///etc/passwd", "only http and https addresses are opened"},
        {"javascript:alert(1)", "only http and https addresses are opened"},
        {"example.org", "only http and https addresses are opened"},
        {"", "only http and https addresses are opened"},
        {"https:example.org", "the address names no host"},
        {"https://", "the address names no host"},
        {"https:///path", "the address names no host"},
        {"https://example.org/a b", "the address contains spaces or control characters"},
        {"https://example.org/\n; rm -rf /", "the address contains spaces or control characters"},
    };
    for (const RefusedAddress& refused : cases) {
        // A fresh capture for each case, so the comparison also proves that exactly one error was
        // logged.
        engine::LogCapture log;
        EXPECT_FALSE(engine->App().OpenUrl(refused.url)) << refused.url;
        EXPECT_EQ(log.Texts(LogKind::Error),
                  std::vector<std::string>{fmt::format("cannot open '{}': {}", refused.url, refused.reason)});
    }
    EXPECT_TRUE(Headless().OpenedUrls().empty());
}

// A forced value hides the platform's without replacing it: once cleared, the None set earlier
// shows through again.
TEST_F(ApplicationTest, ReachabilityComesFromThePlatformUnlessForced) {
    EXPECT_EQ(engine->App().Reachability(), NetworkReachability::LocalNetwork);
    Headless().SetNetwork(NetworkReachability::None);
    EXPECT_EQ(engine->App().Reachability(), NetworkReachability::None);
    engine->App().SetForcedReachability(NetworkReachability::MobileData);
    EXPECT_EQ(engine->App().Reachability(), NetworkReachability::MobileData);
    engine->App().SetForcedReachability(std::nullopt);
    EXPECT_EQ(engine->App().Reachability(), NetworkReachability::None);
}

namespace {
// Records the application hooks it hears.
class Listener : public engine::Component {
public:
    // Not owned. It must be set before the first hook arrives, since the hooks use it without a
    // null check.
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "paused" : "resumed"); }
    void OnApplicationQuit() override { heard->push_back("quit"); }
};
}  // namespace

TEST_F(ApplicationTest, PauseResumeAndAnOrderlyQuitReachTheComponents) {
    std::vector<std::string> heard;
    engine->CreateObject("Listener")->AddComponent<Listener>()->heard = &heard;
    engine->RunFrame();
    engine->SetPaused(true);
    engine->SetPaused(true);  // no second report of the same state
    EXPECT_TRUE(engine->App().IsPaused());
    engine->SetPaused(false);
    engine->App().SetRunInBackground(true);
    EXPECT_TRUE(engine->App().RunInBackground());
    // Quit comes before Run, so Run must return by itself, with the quit hook heard once.
    engine->App().Quit();
    engine->Run();
    EXPECT_EQ(heard, (std::vector<std::string>{"paused", "resumed", "quit"}));
}

// The first reason is kept because later failures often just follow from it. Whether a failure
// also asks to quit depends on the application's setup: the headless engine's does, a plain
// Application does not.
TEST_F(ApplicationTest, AFailureKeepsItsFirstReasonAndQuitsOnlyARunSetToQuitOnFailure) {
    EXPECT_FALSE(engine->App().FailureReason().has_value());
    EXPECT_FALSE(engine->App().IsQuitRequested());
    engine->App().Fail("first");
    engine->App().Fail("second");
    EXPECT_EQ(engine->App().FailureReason().value_or(""), "first");
    EXPECT_TRUE(engine->App().IsQuitRequested());  // headless: nobody would see the error

    engine::Application watched;  // as a windowed run: it goes on showing the game's error
    watched.Fail("shown on screen");
    EXPECT_EQ(watched.FailureReason().value_or(""), "shown on screen");
    EXPECT_FALSE(watched.IsQuitRequested());
}
