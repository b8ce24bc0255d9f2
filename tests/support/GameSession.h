#pragma once

// A headless run of the real game: the real assets booted from the first scene, a temporary data
// folder, and the moves of a player (taps on buttons, touches on the wheel) as injected input.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTypes.h"
#include "game/data/MasterDataManager.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/InGameUI.h"
#include "game/scenes/SceneBuildIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace testing_support {

using States = game::InGameManager::States;

class GameSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-e2e-XXXXXX").string();
        m_dataDir = mkdtemp(pattern.data());
        BeforeBoot(m_dataDir);
        // The registry of master data is the process's: each session's boot reads it afresh.
        game::MasterDataManager::Clear();
        engine::EngineOptions options;
        options.assetsRoot = AssetsRoot();
        options.dataDir = m_dataDir;
        options.settingsPatch = settingsPatch;
        engine = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*engine);
        engine->Scenes().LoadAsync(game::SceneBuildIndex::BootScene);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(m_dataDir);
    }

    // Called with the empty data folder before the engine is made; a fixture may put saved data in it.
    virtual void BeforeBoot(const std::filesystem::path& /*dataDir*/) {}
    // The assets the session boots; a fixture may serve a changed copy of them.
    virtual std::filesystem::path AssetsRoot() const { return ROADWHEEL_ASSETS_DIR; }

    // Runs frames until the condition holds; false if it never did within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine->RunFrame();
        }
        return condition();
    }
    void RunSeconds(double seconds) {
        double end = engine->Clock().Time() + seconds;
        while (engine->Clock().Time() < end) engine->RunFrame();
    }
    game::InGameManager* Manager() { return engine->Scenes().FindFirst<game::InGameManager>(); }
    game::InGameUI* Hud() { return engine->Scenes().FindFirst<game::InGameUI>(); }
    bool InState(States state) {
        game::InGameManager* manager = Manager();
        return manager != nullptr && manager->IsBegin() && manager->CurrentState() == state;
    }
    // Waits in Title until the fade-in is over, as a player would.
    void WaitForTitle() {
        ASSERT_TRUE(RunUntil([&] { return InState(States::Title); }));
        RunSeconds(1.2);
    }
    engine::SceneObject* HudObject(const std::string& path) { return Hud()->Owner().Find(path); }
    std::string Caption() { return HudObject("TitleRoot/StageCaption")->GetComponent<engine::TextLabel>()->Text(); }
    glm::vec2 CentreOf(engine::SceneObject& object) {
        auto corners = object.GetComponent<engine::LayoutRect>()->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // A press and release on a button, one frame each.
    void Tap(const std::string& path) {
        engine::SceneObject* button = HudObject(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->ActiveInHierarchy()) << path;
        glm::vec2 centre = CentreOf(*button);
        engine->GetInput().QueuePointerDown(centre);
        engine->RunFrame();
        engine->GetInput().QueuePointerUp(centre);
        engine->RunFrame();
    }
    // Touches the wheel at a finger angle (degrees, counter-clockwise from the right).
    glm::vec2 WheelPoint(float degrees) {
        glm::vec2 centre = Hud()->WheelCentrePixels();
        float r = glm::radians(degrees);
        return centre + 80.0f * glm::vec2(std::cos(r), std::sin(r));
    }
    glm::vec3 CarForward() { return engine->Scenes().FindFirst<game::CarUserControl>()->Node().Forward(); }
    int SavedStage() { return engine->Preferences().GetInt("stage_id", -1); }

    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
    // Merged over the shipped project settings; a fixture sets it before SetUp.
    nlohmann::json settingsPatch = nlohmann::json::object();

private:
    std::filesystem::path m_dataDir;
};

}  // namespace testing_support
