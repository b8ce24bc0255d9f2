#pragma once

// The real ad manager template over a throw-away assets folder whose "adAgent" section scripts
// the stand-in agent, with taps on the test ad's close button as a player makes them.
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/tasks/FrameTask.h"
#include "engine/platform/ads/AdAgent.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTypes.h"
#include "game/ads/AdManager.h"
#include "game/ads/BannerController.h"
#include "support/TestAssets.h"
#include "support/WindowRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace adtest {

// Runs the manager's interstitial task to its end, then clears the flag.
inline engine::FrameTask AwaitInterstitial(game::AdManager& manager, std::string placement, std::shared_ptr<bool> running) {
    co_await manager.ShowInterstitialRoutine(placement);
    *running = false;
}

// Starts the interstitial task on the manager; the flag reads true while it runs.
inline std::shared_ptr<bool> StartInterstitial(game::AdManager& manager, const std::string& placement = "DefaultInterstitial") {
    auto running = std::make_shared<bool>(true);
    manager.StartTask(AwaitInterstitial(manager, placement, running));
    return running;
}

class AdFixture {
public:
    explicit AdFixture(const std::string& adAgentJson = "{}")
        : m_assets(testing_support::TempAssets::Settings{R"({"scenes": [], "ads": {"appKey": "test-app-key"}, "adAgent": )" +
                                                         adAgentJson + "}"}) {
        m_assets.Write("Resources/Ads/AdManager.json",
                       testing_support::ReadAll(std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources/Ads/AdManager.json"));
        m_engine = testing_support::MakeEngine(m_assets.Root());
        game::RegisterGameTypes(*m_engine);
        m_managerObject = engine::Handle<engine::SceneObject>(m_engine->Instantiate("Ads/AdManager"));
        m_engine->RunFrame();
    }

    engine::Engine& Engine() { return *m_engine; }
    engine::AdAgent& Agent() { return *m_engine->System<engine::AdAgent>(); }
    game::AdManager& Ads() { return *m_managerObject->GetComponent<game::AdManager>(); }
    engine::SceneObject& ManagerObject() { return *m_managerObject; }
    std::string ErrorText() { return m_managerObject->Find("ErrorMessage/Text")->GetComponent<engine::TextLabel>()->Text(); }
    bool ErrorShown() { return m_managerObject->Find("ErrorMessage")->ActiveInHierarchy(); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) m_engine->RunFrame();
    }
    // Frames until the agent's countdown has run out and the close button shows.
    void RunUntilClosable() {
        for (int i = 0; i < 1000 && !CloseButtonShown(); ++i) m_engine->RunFrame();
        ASSERT_TRUE(CloseButtonShown());
    }
    bool CloseButtonShown() { return Agent().Overlay().IsCloseButtonReady(); }
    // A press and release on the test ad's close button, one frame each.
    void TapClose() {
        engine::SceneObject* close = Agent().Overlay().CloseButton();
        ASSERT_NE(close, nullptr);
        auto corners = close->GetComponent<engine::LayoutRect>()->WorldCorners();
        glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        m_engine->GetInput().QueuePointerDown(centre);
        m_engine->RunFrame();
        m_engine->GetInput().QueuePointerUp(centre);
        m_engine->RunFrame();
    }
    int CallCount(const std::string& prefix) {
        int count = 0;
        for (const auto& call : Agent().Calls()) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    engine::LogCapture log;

private:
    testing_support::TempAssets m_assets;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Handle<engine::SceneObject> m_managerObject;
};

}  // namespace adtest
