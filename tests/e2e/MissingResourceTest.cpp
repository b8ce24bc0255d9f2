// The real executable on a copy of the content with one resource removed: it names what is
// missing, and either plays on without it (a picture, a sound) or stops at once with the reason
// and a non-zero exit (what the game cannot be played without). Never a hang or a silent run.
#include "engine/ui/TextLabel.h"
#include "game/scenes/LoadingManager.h"
#include "support/GameSession.h"
#include "support/RoadwheelRun.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using testing_support::RoadwheelResult;
using testing_support::TempAssets;

struct MissingResource {
    const char* name;
    const char* file;     // below the content folder
    bool playsOn;         // the stage is cleared without it and the run exits 0
    std::string message;  // the log line naming it, after "t=… error " or "t=… warning "
};

void PrintTo(const MissingResource& missing, std::ostream* out) { *out << missing.name; }

class MissingResourceTest : public ::testing::TestWithParam<MissingResource> {};

// The trace's error and warning lines without their time, with how often each came.
std::map<std::string, int> LoggedLines(const RoadwheelResult& run) {
    std::map<std::string, int> lines;
    for (const std::string& line : run.Lines("t=")) {
        const std::size_t kind = line.find(' ');
        const std::string rest = line.substr(kind + 1);
        if (rest.rfind("error ", 0) == 0 || rest.rfind("warning ", 0) == 0) ++lines[rest];
    }
    return lines;
}

TEST_P(MissingResourceTest, NamesItOnceAndPlaysOnOrStopsWithANonZeroExit) {
    TempAssets assets{TempAssets::Settings{"{}"}};
    assets.CopyFrom(ROADWHEEL_ASSETS_DIR);
    ASSERT_TRUE(std::filesystem::remove(assets.Root() / GetParam().file)) << GetParam().file;
    testing_support::TempFolder scratch;
    const RoadwheelResult run = testing_support::RunRoadwheel(
        "--headless --autoplay 1 --trace --assets '" + assets.Root().string() + "' --data-dir '" +
            (scratch.Path() / "data").string() + "'",
        scratch);
    const std::map<std::string, int> logged = LoggedLines(run);
    const std::string kind = GetParam().playsOn ? "warning " : "error ";
    EXPECT_EQ(logged.count(kind + GetParam().message), 1u) << run.both;
    for (const auto& [line, count] : logged) EXPECT_EQ(count, 1) << line;
    if (GetParam().playsOn) {
        EXPECT_EQ(run.exitCode, 0) << run.both;
        EXPECT_EQ(run.Lines("stage 1: cleared").size(), 1u) << run.both;
    } else {
        EXPECT_NE(run.exitCode, 0) << run.both;
        EXPECT_TRUE(run.Lines("stage 1: cleared").empty()) << run.both;
        EXPECT_NE(run.both.find("roadwheel: "), std::string::npos) << run.both;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Resources, MissingResourceTest,
    ::testing::Values(
        MissingResource{"StageScene", "Scenes/Stage1.json", false, "Stage 1 cannot be set up: Scenes/Stage1 cannot be loaded"},
        MissingResource{"HudTemplate", "Resources/InGameUICanvas.json", false,
                        "Stage 1 cannot be set up: InGameUICanvas cannot be made"},
        MissingResource{"CarTemplate", "Resources/PlayerCar.json", false, "Stage 1 cannot be set up: PlayerCar cannot be made"},
        MissingResource{"Sprite", "Resources/Hud/Wheel.png", true,
                        "InGameUICanvas.json: object 'InGameUICanvas/HUDRoot/Wheel', component 'Image', field 'sprite': "
                        "resource 'Hud/Wheel' not found; going on without it"},
        MissingResource{"Clip", "Resources/SE/Ostrim_StartGoal.ogg", true,
                        "sound clip 'SE/Ostrim_StartGoal' is not found; playing on without it"},
        MissingResource{"MasterDataCsv", "Resources/Csv/CharacterSkin.csv", false,
                        "The game cannot start: Csv/CharacterSkin is not found"},
        MissingResource{"TuningAsset", "Resources/Param/GlobalParam.json", false,
                        "Scenes/Boot.json: object 'Managers/Global', component 'Global', field 'm_globalParam': "
                        "resource 'Param/GlobalParam' not found"}),
    [](const ::testing::TestParamInfo<MissingResource>& info) { return std::string(info.param.name); });

// Without its master data the game stays on the loading screen, the reason on it in red.
class MissingMasterDataSession : public testing_support::GameSession {
protected:
    void SetUp() override {
        m_assets.CopyFrom(ROADWHEEL_ASSETS_DIR);
        m_assets.Remove("Resources/Csv/CharacterSkin.csv");
        GameSession::SetUp();
    }
    std::filesystem::path AssetsRoot() const override { return m_assets.Root(); }

private:
    TempAssets m_assets{TempAssets::Settings{"{}"}};
};

TEST_F(MissingMasterDataSession, TheLoadingScreenShowsWhyTheGameCannotStart) {
    RunSeconds(3.0);
    const std::string message = "The game cannot start: Csv/CharacterSkin is not found";
    engine::SceneObject* loading = engine->Scenes().FindByName("LoadingCanvas");
    ASSERT_NE(loading, nullptr);
    auto* caption = loading->Find("Caption")->GetComponent<engine::TextLabel>();
    EXPECT_EQ(caption->Text(), message);
    EXPECT_EQ(caption->Color(), game::LoadingManager::kErrorTextColor);
    EXPECT_EQ(engine->App().FailureReason().value_or(""), message);
    EXPECT_TRUE(engine->App().IsQuitRequested());
    EXPECT_EQ(log.Count(engine::LogKind::Error, message), 1);
}

}  // namespace
