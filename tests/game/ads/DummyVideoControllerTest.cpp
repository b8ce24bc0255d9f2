/*
 * Runs the dummy reward video inside a real engine and checks what it does to the clock, the
 * image, the player and the render target. A helper struct builds the engine, instantiates a small
 * object tree and runs one frame, so the controller has started before a test touches it. The
 * playback tests then pass a counting callback and watch the count, which rises once when the
 * video has ended, or inside the call itself when there is no clip to play.
 */
#include "engine/content/ContentLoader.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/engine/Engine.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameTypes.h"
#include "game/ads/DummyVideoController.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

// The controller with its image and player and no canvas (so nothing is removed at start).
constexpr const char* kTemplate = R"({"name": "Dummy",
  "components": [{"type": "DummyVideoController", "_rawImage": "Screen", "_videoPlayer": "Screen"}],
  "children": [{"name": "Screen", "components": [{"type": "LayoutRect"}, {"type": "RawImage"}, {"type": "VideoPlayer"}]}]})";

// The controller, image and player pointers are borrowed from the scene that the engine owns, so
// they are good only as long as this struct lives.
struct DummyVideo {
    explicit DummyVideo(const std::filesystem::path& assetsRoot) {
        engine::EngineOptions options;
        options.assetsRoot = assetsRoot;  // no data folder: nothing is written next to the assets
        engine = std::make_unique<engine::Engine>(std::move(options));
        // The template names its components by type string, so the game's types must be registered
        // before it is instantiated.
        game::RegisterGameTypes(*engine);
        engine::ObjectTemplate objectTemplate(engine::ContentLoader::Parse(kTemplate, "Dummy"), "Dummy");
        engine::SceneObject* object = engine->Instantiate(objectTemplate);
        controller = object->GetComponent<game::DummyVideoController>();
        image = object->Find("Screen")->GetComponent<engine::RawImage>();
        player = object->Find("Screen")->GetComponent<engine::VideoPlayer>();
        engine->RunFrame();
    }
    std::unique_ptr<engine::Engine> engine;
    game::DummyVideoController* controller = nullptr;
    engine::RawImage* image = nullptr;
    engine::VideoPlayer* player = nullptr;
};

TEST(DummyVideoControllerTest, PlaysAShippedClipWithTimeStoppedAndRewardsWhenToldItEnded) {
    DummyVideo video(ROADWHEEL_ASSETS_DIR);
    // The template connects no listener to the player, so the test passes the end of the clip on
    // to the controller itself. Without this the reward would not come and the loop below would
    // run to its limit.
    video.player->loopPointReached.Add([&](engine::VideoPlayer& player) { video.controller->OnCompletedDummyVideo(player); });
    int rewards = 0;
    video.controller->ShowDummyRewardVideo([&] { ++rewards; });

    EXPECT_EQ(video.engine->Clock().TimeScale(), 0.0f);
    auto target = video.controller->RenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Name(), "dummy_ad_render_texture");
    EXPECT_EQ(glm::ivec3(target->Width(), target->Height(), target->DepthBits()), glm::ivec3(720, 1280, 24));
    EXPECT_EQ(video.image->GetTexture(), target->ColorTexture());
    ASSERT_NE(video.player->Clip(), nullptr);
    EXPECT_TRUE(video.player->IsPlaying());
    // The first frame is drawn into the target: its bottom-left texel is the clip's.
    const auto& frame = video.player->Clip()->Frame(0).Pixels();
    const auto& drawn = target->ColorTexture()->Pixels();
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 4, drawn.begin()));

    double length = video.player->Clip()->LengthSeconds();
    int frames = 0;
    // The limit of 600 frames is ten seconds at 60 frames a second, so a reward that never comes
    // fails the test instead of hanging it.
    while (rewards == 0 && frames < 600) {
        video.engine->RunFrame();
        ++frames;
    }
    EXPECT_EQ(rewards, 1);
    // A clip of 2 seconds, for example, must end after 118 to 122 frames.
    EXPECT_NEAR(frames / 60.0, length, 2.0 / 60.0);  // on unscaled time, though the time scale is 0
    EXPECT_EQ(video.engine->Clock().TimeScale(), 1.0f);
    EXPECT_EQ(video.image->GetTexture(), nullptr);
    EXPECT_EQ(video.player->Clip(), nullptr);
    EXPECT_FALSE(target->IsCreated());
}

TEST(DummyVideoControllerTest, WithoutClipsItRewardsAtOnceAndRestoresTheTimeScale) {
    // These settings list no scenes and the folder gets no clip, so the controller has nothing to
    // choose from.
    testing_support::TempAssets assets(testing_support::TempAssets::Settings{R"({"scenes": []})"});
    DummyVideo video(assets.Root());
    int rewards = 0;
    video.controller->ShowDummyRewardVideo([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(video.engine->Clock().TimeScale(), 1.0f);
    EXPECT_EQ(video.image->GetTexture(), nullptr);
}

TEST(DummyVideoControllerTest, TheShippedManagerRemovesTheDummyCanvasBeforeItsFirstFrame) {
    DummyVideo video(ROADWHEEL_ASSETS_DIR);
    engine::SceneObject* manager = video.engine->Instantiate("Ads/AdManager");
    ASSERT_NE(manager, nullptr);
    // Finding the canvas before the frame proves that the path is right, so the null afterwards
    // can only mean removal.
    ASSERT_NE(manager->Find("DummyVideo/DummyMovieCanvas"), nullptr);
    video.engine->RunFrame();
    EXPECT_EQ(manager->Find("DummyVideo/DummyMovieCanvas"), nullptr);
}

}  // namespace
