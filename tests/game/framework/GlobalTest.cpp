/*
 * Loads the shipped tuning asset through a Global component and checks values read back through
 * the static Global::Param(), then the defaults of a record made without an asset. The component
 * must exist before Param() gives a record; until then it returns null and logs an error.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/ingame/Global.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalTest, TheShippedTuningAssetLoadsThroughTheHoldersAssetReference) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    engine::LogCapture log;

    EXPECT_EQ(game::Global::Param(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Type : Global"));

    engine::ObjectTemplate holder(engine::ContentLoader::Parse(
        R"({"name": "Global", "components": [{"type": "Global", "m_globalParam": "Param/GlobalParam"}]})", "t"), "t");
    ASSERT_NE(engine.Instantiate(holder), nullptr);
    game::GlobalParam* param = game::Global::Param();
    ASSERT_NE(param, nullptr);
    // Only signs, a lower bound and a non-empty list are checked, so the asset can be retuned
    // within them.
    EXPECT_GE(param->Stage.STAGE_MAX, 15);
    EXPECT_FALSE(param->Camera.empty());
    EXPECT_GT(param->Drive.m_driveAccel, 0.0f);
    EXPECT_LT(param->Drive.m_reverseFootBrake, 0.0f);
}

TEST(GlobalTest, RecordDefaultsApplyWhereTheAssetGivesNoValue) {
    game::GlobalParam param;
    EXPECT_EQ(param.Stage.STAGE_MAX, 100000);
    EXPECT_FLOAT_EQ(param.Drive.m_driveAccel, 0.2f);
    EXPECT_FLOAT_EQ(param.Drive.m_brakeHandBrake, -0.3f);
    EXPECT_FLOAT_EQ(param.Drive.m_reverseFootBrake, -0.2f);
    EXPECT_FALSE(game::Global::IsDisableHUD);
}

}  // namespace
