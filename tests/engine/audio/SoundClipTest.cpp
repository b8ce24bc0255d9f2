/*
 * Checks how a sound clip moves between its load states and what it reports on the way. A clip
 * comes from the resource folder or from samples in memory; a load request leaves an unstreamed
 * clip Loading, and the next engine frame turns that into Loaded or Failed. Unloading drops the
 * data and keeps the length. The tests therefore look at a clip before and after RunFrame, and
 * read failures from a LogCapture. The last test uses the game's own assets in place of a
 * temporary folder.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using engine::LogKind;
using engine::SoundClip;
using LoadState = engine::SoundClip::LoadState;

class SoundClipTest : public ::testing::Test {
protected:
    // A fixture member outlives the engine, which is a local of the test body, so the folder is
    // still there while the engine shuts down.
    audio_test::TempAssets assets;
};

TEST_F(SoundClipTest, AWavFromTheResourceFolderIsKnownAtOnceAndDecodedByTheNextFrame) {
    audio_test::WriteWav(assets.Resource("SE/Beep.wav"), audio_test::Tone(0.25, 8000, 2));
    auto engine = assets.MakeEngine();
    auto clip = engine->Resources().Load<SoundClip>("SE/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Beep");
    EXPECT_EQ(clip->ResourcePath(), "SE/Beep");
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.25);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_FALSE(clip->IsStreamed());
    // The length and format above are known before decoding; the samples come later, so there is
    // no data yet.
    EXPECT_EQ(clip->State(), LoadState::Loading);
    EXPECT_EQ(clip->Data(), nullptr);
    engine->RunFrame();
    EXPECT_EQ(clip->State(), LoadState::Loaded);
    ASSERT_NE(clip->Data(), nullptr);
    EXPECT_EQ(clip->Data()->FrameCount(), 2000u);
}

TEST_F(SoundClipTest, AFolderLoadsAllItsClipsInNameOrder) {
    // Written out of order, with one file in a subfolder and one in another folder: the first two
    // show the sorting, the third that subfolders count, the last that BGM stays out.
    for (const char* name : {"SE/b.wav", "SE/a.wav", "SE/sub/c.wav", "BGM/x.wav"}) {
        audio_test::WriteWav(assets.Resource(name), audio_test::Tone(0.05));
    }
    auto engine = assets.MakeEngine();
    auto clips = engine->Resources().LoadAll<SoundClip>("SE");
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->Name(), "a");
    EXPECT_EQ(clips[1]->Name(), "b");
    EXPECT_EQ(clips[2]->Name(), "c");
}

TEST_F(SoundClipTest, ABrokenFileIsAnErrorNamingTheFile) {
    std::filesystem::create_directories(assets.Resource("SE"));
    std::ofstream(assets.Resource("SE/Broken.ogg")) << "not vorbis";
    auto engine = assets.MakeEngine();
    // The capture begins after the engine is made, so the count below covers the load and not the
    // start-up.
    engine::LogCapture log;
    EXPECT_EQ(engine->Resources().Load<SoundClip>("SE/Broken"), nullptr);
    ASSERT_EQ(log.Texts(LogKind::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogKind::Error)[0].find("Broken.ogg: cannot be read as OGG Vorbis"), std::string::npos);
}

// Damage the headers show is an error when the clip is loaded; damage further in, when the
// clip is decoded. Either way one error names the file, and there is no clip data to play.
TEST_F(SoundClipTest, ADamagedOggFileGivesOneErrorNamingItAndWhatIsWrong) {
    std::ifstream original(std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources/SE/Ostrim_StartGoal.ogg", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(original), std::istreambuf_iterator<char>()};
    std::string scrambled = good;
    // Every byte in the range changes: 7x + 13 differs from x by 6x + 13, which is odd and so not
    // a multiple of 256. The file has to hold at least 6000 bytes.
    for (std::size_t i = 4000; i < 6000; ++i) scrambled[i] = static_cast<char>(scrambled[i] * 7 + 13);
    struct Case {
        const char* name;
        std::string bytes;
        bool caughtByTheHeaders;
        const char* reason;
    };
    std::filesystem::create_directories(assets.Resource("SE"));
    // Cutting at 5000 bytes loses the end of the stream, which is needed to find the length; the
    // scrambled copy keeps its beginning and end, so the damage shows up in decoding.
    for (const Case& c : {Case{"Cut", good.substr(0, 5000), true, "the end of the stream cannot be found"},
                          Case{"Scrambled", scrambled, false, "damaged: decoding stopped at frame 0 of 52920"}}) {
        std::ofstream(assets.Resource(std::string("SE/") + c.name + ".ogg"), std::ios::binary) << c.bytes;
        auto engine = assets.MakeEngine();
        engine::LogCapture log;
        auto clip = engine->Resources().Load<SoundClip>(std::string("SE/") + c.name);
        // One frame decodes; the second would bring out a repeated error if a failed clip were
        // tried again.
        audio_test::RunFrames(*engine, 2);
        EXPECT_EQ(clip == nullptr, c.caughtByTheHeaders) << c.name;
        if (clip) {
            EXPECT_EQ(clip->State(), LoadState::Failed) << c.name;
        }
        const std::vector<std::string> errors = log.Texts(LogKind::Error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(std::string(c.name) + ".ogg: " + c.reason), std::string::npos) << errors[0];
    }
}

TEST_F(SoundClipTest, LoadingOnRequestFinishesAtTheStartOfTheNextFrame) {
    auto engine = assets.MakeEngine();
    auto clip = audio_test::ToneClip("Tone", 0.5);
    // Unloading comes first, so that the request below has data to bring back: 0.5 s at 8000 Hz is
    // 4000 frames, restored though the clip was made from samples and not from a file.
    clip->UnloadAudioData();
    EXPECT_EQ(clip->State(), LoadState::Unloaded);
    EXPECT_EQ(clip->Data(), nullptr);
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);  // known without the data

    clip->LoadAudioData();
    EXPECT_EQ(clip->State(), LoadState::Loading);
    clip->LoadAudioData();  // asking again while loading changes nothing
    EXPECT_EQ(engine->System<engine::AudioSystem>()->PendingLoadCount(), 1u);
    engine->RunFrame();
    EXPECT_EQ(clip->State(), LoadState::Loaded);
    ASSERT_NE(clip->Data(), nullptr);
    EXPECT_EQ(clip->Data()->FrameCount(), 4000u);
}

TEST_F(SoundClipTest, UnloadingWhileLoadingAbandonsTheLoad) {
    auto engine = assets.MakeEngine();
    auto clip = audio_test::ToneClip("Tone", 0.5);
    clip->UnloadAudioData();
    clip->LoadAudioData();
    clip->UnloadAudioData();
    // The abandoned request may still be queued; this frame must not bring its data back.
    engine->RunFrame();
    EXPECT_EQ(clip->State(), LoadState::Unloaded);
    EXPECT_EQ(clip->Data(), nullptr);
}

TEST_F(SoundClipTest, AReloadOfAVanishedFileFailsWithAnError) {
    audio_test::WriteWav(assets.Resource("SE/Gone.wav"), audio_test::Tone(0.1));
    auto engine = assets.MakeEngine();
    auto clip = engine->Resources().Load<SoundClip>("SE/Gone");
    ASSERT_NE(clip, nullptr);
    clip->UnloadAudioData();
    // The file goes before the request, so it is missing whether the load opens it at once or in
    // the next frame.
    std::filesystem::remove(assets.Resource("SE/Gone.wav"));
    engine::LogCapture log;
    clip->LoadAudioData();
    engine->RunFrame();
    EXPECT_EQ(clip->State(), LoadState::Failed);
    ASSERT_EQ(log.Texts(LogKind::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogKind::Error)[0].rfind("sound clip 'Gone' could not be loaded: ", 0), 0u);
    EXPECT_NE(log.Texts(LogKind::Error)[0].find("sound file not found"), std::string::npos);
}

// The first decode of an OGG clip goes on from the stream its headers were read with; a reload
// reads the file again, so it sees what became of the file since.
TEST_F(SoundClipTest, AnOggClipDecodesFirstFromItsHeaderStreamAndLaterFromItsFileAgain) {
    const std::filesystem::path original =
        std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources/SE/Ostrim_StartGoal.ogg";
    std::filesystem::create_directories(assets.Resource("SE"));
    std::filesystem::copy_file(original, assets.Resource("SE/Copy.ogg"));
    auto engine = assets.MakeEngine();
    auto clip = engine->Resources().Load<SoundClip>("SE/Copy");
    ASSERT_NE(clip, nullptr);
    engine->RunFrame();
    ASSERT_EQ(clip->State(), LoadState::Loaded);
    // Equal sample for sample, so going on from the header stream skips nothing and repeats
    // nothing.
    EXPECT_EQ(clip->Data()->samples, engine::SoundDecoder::Decode(original).samples);

    clip->UnloadAudioData();
    std::filesystem::remove(assets.Resource("SE/Copy.ogg"));
    engine::LogCapture log;
    clip->LoadAudioData();
    engine->RunFrame();
    EXPECT_EQ(clip->State(), LoadState::Failed);
    ASSERT_EQ(log.Texts(LogKind::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogKind::Error)[0].find("Copy.ogg: sound file not found"), std::string::npos);
}

TEST(SoundClipContent, TheGamesClipsDecodeWithTheirLengthsAndTheMusicIsStreamed) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    auto bgm = engine.Resources().Load<SoundClip>("BGM/Varnel_OutGame");
    auto se = engine.Resources().Load<SoundClip>("SE/Ostrim_StartGoal");
    ASSERT_NE(bgm, nullptr);
    ASSERT_NE(se, nullptr);
    engine.RunFrame();
    EXPECT_NEAR(bgm->LengthSeconds(), 30.0, 1.0);
    EXPECT_LT(se->LengthSeconds(), 1.5);
    EXPECT_GT(se->LengthSeconds(), 0.3);
    EXPECT_EQ(se->State(), LoadState::Loaded);
    // The length is in seconds, so multiplying back by the rate can miss the whole number of
    // frames by a tiny amount; rounding recovers it.
    EXPECT_EQ(se->Data()->FrameCount(), static_cast<std::size_t>(std::llround(se->LengthSeconds() * se->SampleRate())));
    EXPECT_TRUE(bgm->IsStreamed());
    EXPECT_EQ(bgm->State(), LoadState::Loaded);
    // A streamed clip counts as loaded without holding samples, so callers cannot take Loaded to
    // mean that Data is set.
    EXPECT_EQ(bgm->Data(), nullptr);
    EXPECT_EQ(engine::SoundDecoder::Decode(bgm->File()).FrameCount(),
              static_cast<std::size_t>(std::llround(bgm->LengthSeconds() * bgm->SampleRate())));
}
