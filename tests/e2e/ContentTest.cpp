#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/debug/ContentValidator.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ContentTest, EveryShippedSceneAndTemplateBuildsWithTheRegistry) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    std::ostringstream report;
    EXPECT_EQ(game::ValidateContent(engine, report), 0) << report.str();
}

TEST(ContentTest, TheValidatorNamesTheBrokenFileObjectAndField) {
    testing_support::TempAssets assets(R"(["Scenes/A", "Scenes/Missing"])");
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "Car", "components": [{"type": "Global", "m_globalPram": 1}]}]})");
    assets.Write("Resources/Car.json", R"({"name": "Car", "components": [{"type": "NoSuchType"}]})");
    auto engine = testing_support::MakeEngine(assets.Root());
    game::RegisterGameTypes(*engine);
    std::ostringstream report;
    EXPECT_EQ(game::ValidateContent(*engine, report), 3);
    EXPECT_NE(report.str().find("Scenes/A.json: object 'Car', component 'Global', field 'm_globalPram': unknown field"),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("Resources/Car.json: object 'Car', component 'NoSuchType': unknown component type"),
              std::string::npos);
    EXPECT_NE(report.str().find("scene 'Scenes/Missing' of the build's list has no file"), std::string::npos);
}

}  // namespace
