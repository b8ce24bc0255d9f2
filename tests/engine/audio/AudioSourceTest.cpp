/*
 * Checks the playing state and position of an AudioSource against the engine's clock, using
 * generated tones of known length. Commands such as Play and Pause change IsPlaying at once, while
 * Time moves only as frames of 1/60 s run. The tests therefore turn clip lengths into frame counts
 * and look one frame before and at the expected end.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

using engine::AudioSource;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The engine is made from the assets, so the assets member has to stay declared before it; it
    // is then also destroyed after it.
    AudioSourceTest() : engine(assets.MakeEngine()) {
        source = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(audio_test::ToneClip("Half", 0.5));
    }
    audio_test::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysFromItsStartUntilItsClipEndsAndKeepsTheClip) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());  // at once, in the frame it is started
    // The 0.5 s clip is 30 frames long: frame 29 is the last one heard, and frame 30 ends the play
    // and rewinds the position.
    audio_test::RunFrames(*engine, 29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 29 * kFrame, 1e-6);
    audio_test::RunFrames(*engine, 1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Half");
}

TEST_F(AudioSourceTest, FollowsTheUnscaledClockWhateverTheTimeScale) {
    for (float scale : {0.0f, 2.0f}) {
        engine->Clock().SetTimeScale(scale);
        source->Play();
        // 15 frames are 0.25 s of unscaled time. Scaled time would give 0 in the first round and
        // 0.5 in the second.
        for (int i = 0; i < 15; ++i) engine->RunFrame();
        EXPECT_NEAR(source->Time(), 0.25, 1e-6) << "time scale " << scale;
        source->Stop();
    }
}

TEST_F(AudioSourceTest, ALoopNeverEndsAndItsPositionWraps) {
    source->SetLoop(true);
    source->Play();
    // 75 frames are 1.25 s, two and a half passes of the 0.5 s clip, which leaves 0.25 s.
    audio_test::RunFrames(*engine, 75);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25, 1e-6);
}

TEST_F(AudioSourceTest, APausedSourceDoesNotPlayAndResumesWhereItWas) {
    source->Play();
    audio_test::RunFrames(*engine, 12);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    audio_test::RunFrames(*engine, 60);
    EXPECT_NEAR(source->Time(), 0.2, 1e-6);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 12 of the clip's 30 frames ran before the pause and the 60 paused ones do not count, so 18
    // are left: 17 and a last one.
    audio_test::RunFrames(*engine, 17);
    EXPECT_TRUE(source->IsPlaying());
    audio_test::RunFrames(*engine, 1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, UnPauseDoesNothingUnlessPaused) {
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, APositionSetWhileStoppedIsWhereThePlayStarts) {
    source->SetTime(0.4);
    EXPECT_DOUBLE_EQ(source->Time(), 0.4);
    source->Play();
    // From 0.4 s the clip has 0.1 s left, which is six frames.
    audio_test::RunFrames(*engine, 5);
    EXPECT_TRUE(source->IsPlaying());
    audio_test::RunFrames(*engine, 1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PositionsAndVolumesAreClamped) {
    // Positions are held between 0 and the clip's length of 0.5 s, volumes between 0 and 1.
    source->SetTime(5.0);
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    source->SetTime(-1.0);
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST_F(AudioSourceTest, StopRewindsAndPlayRestarts) {
    source->Play();
    audio_test::RunFrames(*engine, 18);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    source->Play();
    // Another 18 frames give 0.3 s again; without the rewind the position would go on from the
    // first run.
    audio_test::RunFrames(*engine, 18);
    EXPECT_NEAR(source->Time(), 0.3, 1e-6);
    source->Play();  // restarts from the beginning
    EXPECT_NEAR(source->Time(), 0.0, 1e-9);
}

TEST_F(AudioSourceTest, ReplacingTheClipStopsAndWithoutAClipNothingPlays) {
    source->Play();
    source->SetClip(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AnyNumberOfSourcesPlayAtOnce) {
    std::vector<AudioSource*> sources;
    // One clip is shared by all 40 sources. It lasts six frames, so none has ended after the
    // single frame below.
    auto clip = audio_test::ToneClip("Short", 0.1);
    for (int i = 0; i < 40; ++i) {
        auto* extra = engine->CreateObject("Extra")->AddComponent<AudioSource>();
        extra->SetClip(clip);
        extra->Play();
        sources.push_back(extra);
    }
    engine->RunFrame();
    for (AudioSource* extra : sources) EXPECT_TRUE(extra->IsPlaying());
}

TEST_F(AudioSourceTest, ActivationPlaysByItselfUnlessSwitchedOffAndDeactivationStops) {
    auto* object = engine->CreateObject("Jingle");
    // The object is switched off first so that the clip is in place when activation comes. Playing
    // on activation is the default, as nothing has set it here.
    object->SetActive(false);
    auto* jingle = object->AddComponent<AudioSource>();
    jingle->SetClip(audio_test::ToneClip("Jingle", 1.0));
    object->SetActive(true);
    EXPECT_TRUE(jingle->IsPlaying());
    object->SetActive(false);
    EXPECT_FALSE(jingle->IsPlaying());
    jingle->SetPlayOnActivate(false);
    object->SetActive(true);
    EXPECT_FALSE(jingle->IsPlaying());
}
