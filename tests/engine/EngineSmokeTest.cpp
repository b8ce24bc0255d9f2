/*
 * Boots an engine on the shipped assets and expects one frame to finish loading scene 0, with its
 * "Placeholder" object present.
 */
#include "engine/engine/Engine.h"

#include <gtest/gtest.h>

TEST(EngineSmoke, BootsTheBuildListsFirstScene) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    auto load = engine.Scenes().LoadAsync(0);
    engine.RunFrame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(engine.Scenes().FindByName("Placeholder"), nullptr);
}
