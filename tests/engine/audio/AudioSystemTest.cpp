#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/AudioTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::AudioDevice;
using engine::AudioSource;
using engine::AudioSystem;

namespace {

// Records what the audio system tells the device.
class RecordingDevice : public AudioDevice {
public:
    explicit RecordingDevice(std::vector<std::string>& log) : m_log(log) {}
    bool IsOpen() const override { return true; }
    VoiceId Start(const std::shared_ptr<const engine::PcmSamples>&, double startSeconds, bool loop, float volume) override {
        m_log.push_back("start " + std::to_string(m_next) + " at " + Round(startSeconds) + (loop ? " loop" : "") +
                        " volume " + Round(volume));
        return m_next++;
    }
    void Stop(VoiceId voice) override { m_log.push_back("stop " + std::to_string(voice)); }
    void Pause(VoiceId voice) override { m_log.push_back("pause " + std::to_string(voice)); }
    void Resume(VoiceId voice) override { m_log.push_back("resume " + std::to_string(voice)); }
    void SetVolume(VoiceId voice, float volume) override {
        m_log.push_back("volume " + std::to_string(voice) + " " + Round(volume));
    }
    bool IsSounding(VoiceId) const override { return true; }

private:
    static std::string Round(double value) { return std::to_string(static_cast<int>(value * 100 + 0.5)) + "%"; }
    std::vector<std::string>& m_log;
    VoiceId m_next = 1;
};

}  // namespace

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() : engine(assets.MakeEngine()) {
        engine->System<AudioSystem>()->SetDevice(std::make_unique<RecordingDevice>(calls));
        source = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(audio_test::ToneClip("Half", 0.5));
    }
    // The device records into calls until the engine is gone, so calls is made first.
    std::vector<std::string> calls;
    audio_test::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    AudioSource* source = nullptr;
};

// Played between frames, a source has run one frame (1/60 s) when the next frame ends and
// the device is told; played inside a frame it would start at its position exactly.
TEST_F(AudioSystemTest, TheDeviceFollowsPlayPauseVolumeAndTheClipsEnd) {
    source->SetTime(0.25);
    source->SetVolume(0.5f);
    source->Play();
    engine->RunFrame();
    source->Pause();
    engine->RunFrame();
    source->UnPause();
    source->SetVolume(0.25f);
    engine->RunFrame();
    audio_test::RunFrames(*engine, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at 27% volume 50%", "pause 1", "resume 1", "volume 1 25%", "stop 1"}));
}

TEST_F(AudioSystemTest, AnAppInTheBackgroundFallsSilentAndResumesWhereItWas) {
    source->SetLoop(true);
    source->Play();
    engine->RunFrame();
    engine->SetPaused(true);
    audio_test::RunFrames(*engine, 10);
    const double position = source->Time();
    engine->SetPaused(false);
    engine->RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at 2% loop volume 100%", "pause 1", "resume 1"}));
    EXPECT_NEAR(position, 1.0 / 60.0, 1e-6) << "the source's clock ran on while the app was away";
}

TEST_F(AudioSystemTest, APlayAgainRestartsTheVoiceAndADestroyedSourceFallsSilent) {
    source->SetLoop(true);
    source->Play();
    engine->RunFrame();
    source->Play();
    engine->RunFrame();
    source->Owner().Destroy();
    engine->RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at 2% loop volume 100%", "stop 1", "start 2 at 2% loop volume 100%",
                                               "stop 2"}));
}

TEST_F(AudioSystemTest, AClipWithoutLoadedDataPlaysSilentlyOnTheClock) {
    source->Clip()->UnloadAudioData();
    source->Play();
    engine->RunFrame();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(calls.empty());
}

TEST(AudioSystemHeadless, AHeadlessRunOpensNoSoundDevice) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    audio_test::TempAssets assets;
    auto engine = assets.MakeEngine();
    auto* source = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(audio_test::ToneClip("Tone", 1.0));
    source->Play();
    audio_test::RunFrames(*engine, 5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(engine->System<AudioSystem>()->Device().IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The SDL_mixer backend on SDL's dummy driver: a real mixer with no speaker.
class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        m_previous = previous ? previous : "";
        m_hadPrevious = previous != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = engine::MixerAudioDevice::Open(error);
        if (!device) GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    void TearDown() override {
        device.reset();
        if (m_hadPrevious) setenv("SDL_AUDIODRIVER", m_previous.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<engine::MixerAudioDevice> device;

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

TEST_F(MixerDeviceTest, VoicesStartPauseResumeAndStopOnMixerChannels) {
    auto tone = std::make_shared<const engine::PcmSamples>(audio_test::Tone(2.0, 22050, 1));
    AudioDevice::VoiceId first = device->Start(tone, 0.5, false, 0.8f);
    AudioDevice::VoiceId second = device->Start(tone, 1.0, true, 0.3f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(device->IsSounding(first));
    EXPECT_TRUE(device->IsSounding(second));
    device->Pause(first);
    EXPECT_FALSE(device->IsSounding(first));
    device->Resume(first);
    EXPECT_TRUE(device->IsSounding(first));
    device->Stop(first);
    EXPECT_FALSE(device->IsSounding(first));
    EXPECT_TRUE(device->IsSounding(second));
}

TEST_F(MixerDeviceTest, MoreVoicesThanChannelsGrowTheMixer) {
    auto tone = std::make_shared<const engine::PcmSamples>(audio_test::Tone(1.0, 22050, 2));
    std::vector<AudioDevice::VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(device->Start(tone, 0.0, true, 0.1f));
    for (AudioDevice::VoiceId voice : voices) EXPECT_TRUE(device->IsSounding(voice));
}

TEST_F(MixerDeviceTest, EmptyDataMakesNoVoice) {
    auto empty = std::make_shared<const engine::PcmSamples>();
    EXPECT_EQ(device->Start(empty, 0.0, false, 1.0f), 0u);
}
