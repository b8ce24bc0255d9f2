/*
 * Digests each scene file under the shipped Scenes folder twice, once straight from its text and
 * once through the parsed document, and requires the same failure and the same object roots from
 * both.
 */
#include "engine/content/ContentLoader.h"
#include "engine/content/QuickSceneDigest.h"
#include "engine/content/ResourceFolder.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

TEST(ShippedSceneDigestTest, EveryShippedSceneDigestsStraightFromItsTextAsFromItsDocument) {
    engine::LogCapture log;
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    int scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ROADWHEEL_ASSETS_DIR) + "/Scenes")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string file = entry.path().filename().string();
        const std::string text = engine::ReadTextFile(entry.path());
        std::unique_ptr<engine::SceneBlueprint> quick = engine::QuickSceneDigest::Digest(text, file, engine.Registry());
        // The result is dereferenced below, so a null one has to end the test here.
        ASSERT_TRUE(quick);
        auto document = engine.Loader().DigestScene(engine::ContentLoader::Parse(text, file), file);
        EXPECT_EQ(quick->failure, document->failure);
        EXPECT_TRUE(quick->roots == document->roots);
        ++scenes;
    }
    // Guards against a wrong or nearly empty folder, where the loop would compare little or
    // nothing and still pass.
    EXPECT_GT(scenes, 100);
}

}  // namespace
