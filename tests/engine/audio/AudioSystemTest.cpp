/*
 * Checks how AudioSystem turns the state of the sources into calls on an AudioDevice, and how that
 * device comes to be opened. Sources keep their own time; as a frame ends the system compares them
 * with the voices it has started and sends only what changed. Most tests put a RecordingDevice in
 * place and compare its log with the exact list of calls expected. Others hand over a device later
 * through a promise, check that headless runs leave SDL audio alone, or drive the real mixer
 * backend on SDL's dummy driver.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/AudioTestSupport.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

using engine::AudioDevice;
using engine::AudioSource;
using engine::AudioSystem;
using engine::LogKind;
using engine::SoundClip;
using LoadState = engine::SoundClip::LoadState;

namespace {

// Records what the audio system tells the device.
class RecordingDevice : public AudioDevice {
public:
    // Keeps a reference only, so the log must outlive the device, including the stops sent while
    // the engine shuts down.
    explicit RecordingDevice(std::vector<std::string>& log) : m_log(log) {}
    bool IsOpen() const override { return true; }
    // Voices are numbered from 1 in the order they start, so the log shows which voice a later
    // call means. The samples themselves are not recorded.
    VoiceId Start(const std::shared_ptr<const engine::PcmSamples>&, double startSeconds, bool loop, float volume) override {
        m_log.push_back("start " + std::to_string(m_next) + " at " + Round(startSeconds) + (loop ? " loop" : "") +
                        " volume " + Round(volume));
        return m_next++;
    }
    // Shares the counter with Start, so streamed and sampled voices never get the same number.
    VoiceId StartStream(const std::filesystem::path& file, double startSeconds, bool loop, float volume) override {
        m_log.push_back("stream " + std::to_string(m_next) + " " + file.filename().string() + " at " + Round(startSeconds) +
                        (loop ? " loop" : "") + " volume " + Round(volume));
        return m_next++;
    }
    void Stop(VoiceId voice) override { m_log.push_back("stop " + std::to_string(voice)); }
    void Pause(VoiceId voice) override { m_log.push_back("pause " + std::to_string(voice)); }
    void Resume(VoiceId voice) override { m_log.push_back("resume " + std::to_string(voice)); }
    void SetVolume(VoiceId voice, float volume) override {
        m_log.push_back("volume " + std::to_string(voice) + " " + Round(volume));
    }
    // A recorded voice never claims to have run out. A "stop" at a clip's end in the log therefore
    // comes from the source's clock and not from the device.
    bool IsSounding(VoiceId) const override { return true; }

private:
    // Writes hundredths, for volumes and for positions in seconds alike: 0.2667 s becomes 26.67 +
    // 0.5, cut to "27%". The half rounds correctly only for values that are not negative.
    static std::string Round(double value) { return std::to_string(static_cast<int>(value * 100 + 0.5)) + "%"; }
    std::vector<std::string>& m_log;
    VoiceId m_next = 1;
};

}  // namespace

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() : engine(assets.MakeEngine()) {
        // The recorder goes in before any source exists, so the log begins with the first voice.
        engine->System<AudioSystem>()->SetDevice(std::make_unique<RecordingDevice>(calls));
        source = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(audio_test::ToneClip("Half", 0.5));
    }
    std::vector<std::string> calls;  // outlives the engine, whose end stops the device's voices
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
    // The voice started at 0.25 + 1/60 = 0.267 s and stood still while paused. The 0.233 s left
    // are 14 frames, so the resumed frame and these 20 go past the end.
    audio_test::RunFrames(*engine, 20);
    // Each change is sent once, in the frame it is seen; the 20 frames of steady play add nothing
    // until the stop.
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at 27% volume 50%", "pause 1", "resume 1", "volume 1 25%", "stop 1"}));
}

TEST_F(AudioSystemTest, AnAppInTheBackgroundFallsSilentAndResumesWhereItWas) {
    source->SetLoop(true);
    source->Play();
    engine->RunFrame();
    engine->SetPaused(true);
    // Ten paused frames yield a single "pause 1", and the position stays at the 1/60 s reached
    // before.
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
    // A second Play on a sounding source must not be mistaken for steady play: the old voice is
    // stopped and a new one starts from the rewound position, again 2% after one frame.
    source->Play();
    engine->RunFrame();
    // The voice outlives its source until the next frame, when the system finds the source gone
    // and stops it.
    source->Owner().Destroy();
    engine->RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at 2% loop volume 100%", "stop 1", "start 2 at 2% loop volume 100%",
                                               "stop 2"}));
}

TEST_F(AudioSystemTest, AClipWithoutLoadedDataPlaysSilentlyOnTheClock) {
    // Without samples there is nothing to hand to the device, yet game code that waits for
    // IsPlaying to turn false still sees the clip take its time.
    source->Clip()->UnloadAudioData();
    source->Play();
    engine->RunFrame();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(calls.empty());
}

// Loads on a worker finish at the first frame start after their decode; the worker is held at a
// gate, so the load is seen in progress whatever the machine's speed.
TEST_F(AudioSystemTest, ShortClipsDecodeOnAWorkerAndASourceWaitingForOneStartsWhenItArrives) {
    AudioSystem& audio = *engine->System<AudioSystem>();
    std::promise<void> gate;
    // A shared future can be copied along with the decoder that captures it; a plain one would
    // make the lambda movable only.
    std::shared_future<void> opened = gate.get_future().share();
    // Written on the worker and read on the test's thread, hence atomic.
    std::atomic<std::thread::id> decodedOn;
    audio.SetDecodeOnWorker(true);
    audio.SetDecoder([opened, &decodedOn](const SoundClip&) {
        opened.wait();
        decodedOn = std::this_thread::get_id();
        return audio_test::Tone(0.5);
    });
    // The fixture's clip already has its samples. They are dropped so that the load below has work
    // to do, and it comes after SetDecoder so that it goes through the gated decoder.
    source->Clip()->UnloadAudioData();
    source->Clip()->LoadAudioData();
    // The number of frames until the decode arrives is not fixed. A loop is still playing then,
    // where a single pass of 0.5 s could be over.
    source->SetLoop(true);
    source->Play();
    audio_test::RunFrames(*engine, 3);
    // Both values are copied while the gate is shut, because the state and the log change once it
    // opens.
    const LoadState whileDecoding = source->Clip()->State();
    const std::vector<std::string> callsWhileDecoding = calls;
    gate.set_value();
    // The worker needs real time, so frames run until the load is taken over. The limit ends the
    // loop if that never happens, and the state check below then fails.
    for (int frames = 0; frames < 100000 && source->Clip()->State() == LoadState::Loading; ++frames) {
        std::this_thread::yield();
        engine->RunFrame();
    }
    EXPECT_EQ(whileDecoding, LoadState::Loading);
    EXPECT_TRUE(callsWhileDecoding.empty()) << "it plays silently on the clock meanwhile";
    EXPECT_EQ(source->Clip()->State(), LoadState::Loaded);
    EXPECT_NE(decodedOn.load(), std::this_thread::get_id());
    // The start position depends on how many frames the worker took, so the expected text is made
    // from the source's own time with the same rounding as the recorder.
    const std::string position = std::to_string(static_cast<int>(source->Time() * 100 + 0.5)) + "%";
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at " + position + " loop volume 100%"}));
}

TEST(AudioSystemContent, TheMusicPlaysFromItsFileAndEffectsFromTheirSamples) {
    // Declared before the engine so that it is destroyed after it: the device still logs stops
    // while the engine ends.
    std::vector<std::string> calls;
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    engine.System<AudioSystem>()->SetDevice(std::make_unique<RecordingDevice>(calls));
    auto music = engine.Resources().Load<SoundClip>("BGM/Varnel_OutGame");
    auto effect = engine.Resources().Load<SoundClip>("SE/Ostrim_StartGoal");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effect, nullptr);
    auto* bgm = engine.CreateObject("Bgm")->AddComponent<AudioSource>();
    bgm->SetLoop(true);
    bgm->SetClip(music);
    bgm->Play();
    auto* se = engine.CreateObject("Se")->AddComponent<AudioSource>();
    se->SetClip(effect);
    se->Play();
    // One frame starts both voices: the music by its file name through StartStream, the effect by
    // its samples through Start.
    engine.RunFrame();
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_EQ(music->State(), LoadState::Loaded);
    EXPECT_EQ(music->Data(), nullptr) << "the music's samples are never held whole";
    EXPECT_FALSE(effect->IsStreamed());
    ASSERT_NE(effect->Data(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"stream 1 Varnel_OutGame.ogg at 2% loop volume 100%", "start 2 at 2% volume 100%"}));
}

// Windowed runs open their device on a worker; a promise stands in for it here.
class DeviceOpeningTest : public AudioSystemTest {
protected:
    DeviceOpeningTest() {
        // The silent device replaces the recorder of the base fixture, so nothing is logged until
        // the promised device arrives.
        audio.SetDevice(std::make_unique<engine::SilentAudioDevice>());
        audio.SetDeviceWhenOpen(opening.get_future());
    }
    // The base fixture's constructor has already made the engine, so the reference can be bound
    // here, before the constructor body uses it.
    AudioSystem& audio = *engine->System<AudioSystem>();
    std::promise<AudioSystem::OpenedDevice> opening;
};

TEST_F(DeviceOpeningTest, SourcesStillPlayingWhenTheDeviceOpensStartThereWhereTheClockIs) {
    source->SetLoop(true);
    source->Play();
    auto* blip = engine->CreateObject("Blip")->AddComponent<AudioSource>();
    blip->SetClip(audio_test::ToneClip("Blip", 0.1));
    blip->Play();
    audio_test::RunFrames(*engine, 12);
    EXPECT_TRUE(audio.IsDeviceOpening());
    // Fulfilling the promise puts nothing in the log by itself; the next frame takes the device
    // over and starts the voices that are still due.
    opening.set_value({std::make_unique<RecordingDevice>(calls), ""});
    engine->RunFrame();
    EXPECT_FALSE(audio.IsDeviceOpening());
    // 13 frames in: the loop sounds from 0.217 s; the 0.1 s blip is over and is not heard.
    EXPECT_EQ(calls, (std::vector<std::string>{"start 1 at 22% loop volume 100%"}));
}

TEST_F(DeviceOpeningTest, ADeviceThatCannotOpenGivesOneWarningAndTheSourcesPlayOnSilently) {
    source->Play();
    engine::LogCapture log;
    // A null device means that opening failed, and the text beside it gives the reason that goes
    // into the warning.
    opening.set_value({nullptr, "no card"});
    // The second frame shows that the warning is not repeated. Two frames are also well within the
    // 0.5 s clip, so the source is still playing.
    audio_test::RunFrames(*engine, 2);
    EXPECT_EQ(log.Texts(LogKind::Warning), (std::vector<std::string>{"no sound device, playing silently: no card"}));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(audio.Device().IsOpen());
}

// A clock like the headless one, with a window that opens when the test says.
class WindowLaterPlatform : public engine::HeadlessPlatform {
public:
    // Returns true on the first call only: the exchange sets the flag and hands back its old
    // value, which is true from then on.
    bool OpenWindow() override { return !std::exchange(m_open, true); }
    bool HasScreen() const override { return m_open; }

private:
    bool m_open = false;
};

TEST(AudioSystemWindowed, AWindowedSystemStartsOpeningItsDeviceOnceAtTheEndOfTheFirstFrameShown) {
    audio_test::TempAssets assets;
    auto engine = assets.MakeEngine(std::make_unique<WindowLaterPlatform>());
    // Counted on the worker and declared outside the block, so it outlives the AudioSystem whose
    // end joins that worker.
    std::atomic<int> opens = 0;
    {
        AudioSystem audio(false, [&] {
            ++opens;
            return AudioSystem::OpenedDevice{nullptr, "no card"};
        });
        // OnEndFrame is called by hand on a system of the test's own, so each call stands for the
        // end of one frame.
        audio.OnEndFrame(*engine);
        audio.OnEndFrame(*engine);
        EXPECT_FALSE(audio.IsDeviceOpening()) << "nothing is opened while the window is still to open";
        engine->OpenWindow();
        audio.OnEndFrame(*engine);
        EXPECT_TRUE(audio.IsDeviceOpening());
        // Further frame ends must not start a second opening; the count is read only after the
        // join, when no worker can still raise it.
        audio.OnEndFrame(*engine);
        audio.OnEndFrame(*engine);
    }  // the opening is joined here
    EXPECT_EQ(opens, 1);
}

TEST(AudioSystemHeadless, AHeadlessRunOpensNoSoundDevice) {
    // SDL_WasInit gives 0 while the audio subsystem is not initialised. Had something in this
    // process started it earlier, the same check at the end would prove nothing, so the test stops
    // here in that case.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    audio_test::TempAssets assets;
    auto engine = assets.MakeEngine();
    auto* source = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(audio_test::ToneClip("Tone", 1.0));
    source->Play();
    audio_test::RunFrames(*engine, 5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(engine->System<AudioSystem>()->Device().IsOpen());
    EXPECT_FALSE(engine->System<AudioSystem>()->IsDeviceOpening());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Whether the mixing library is mapped into this process.
bool MixerLibraryIsMapped() {
    // Linux lists each mapped file with its path in /proc/self/maps, so a search for the library's
    // file name is enough. If the file cannot be opened the loop does not run and the answer is
    // false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(engine::MixerLibrary::kFileName) != std::string::npos) return true;
    }
    return false;
}

TEST(MixerLibrary, OnlyOpeningASoundDeviceMapsTheMixerLibrary) {
    {
        audio_test::TempAssets assets;
        auto engine = assets.MakeEngine();
        auto* source = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(audio_test::ToneClip("Tone", 1.0));
        source->Play();
        audio_test::RunFrames(*engine, 3);
    }
    // This has to be checked before the open below, which maps the library into the process.
    EXPECT_FALSE(MixerLibraryIsMapped()) << "a headless run plays without it";
    // The dummy driver lets SDL open audio on a machine without a sound card. It must be set
    // before Open, as SDL reads the variable when it initialises audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = engine::MixerAudioDevice::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(device, nullptr) << error;
    EXPECT_TRUE(MixerLibraryIsMapped());
}

// The SDL_mixer backend on SDL's dummy driver: a real mixer with no speaker.
class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string at once, as the pointer from getenv may no longer hold
        // after setenv. The flag tells a variable that was not set from one set to an empty text.
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        m_previous = previous ? previous : "";
        m_hadPrevious = previous != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = engine::MixerAudioDevice::Open(error);
        // Skipping in SetUp keeps the test body from running with a null device. TearDown still
        // runs and puts the variable back.
        if (!device) GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    void TearDown() override {
        // The device is closed while its driver setting is still in place, and only then is the
        // environment restored.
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
    // The first voice does not loop but has 1.5 s of its tone left, far longer than the checks
    // take, so only Pause and Stop can silence it.
    AudioDevice::VoiceId first = device->Start(tone, 0.5, false, 0.8f);
    AudioDevice::VoiceId second = device->Start(tone, 1.0, true, 0.3f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(device->IsSounding(first));
    EXPECT_TRUE(device->IsSounding(second));
    device->Pause(first);
    // A paused voice counts as not sounding, although it keeps its id and can be resumed.
    EXPECT_FALSE(device->IsSounding(first));
    device->Resume(first);
    EXPECT_TRUE(device->IsSounding(first));
    device->Stop(first);
    EXPECT_FALSE(device->IsSounding(first));
    // Stopping one voice must leave the channel of the other alone.
    EXPECT_TRUE(device->IsSounding(second));
}

TEST_F(MixerDeviceTest, MoreVoicesThanChannelsGrowTheMixer) {
    auto tone = std::make_shared<const engine::PcmSamples>(audio_test::Tone(1.0, 22050, 2));
    std::vector<AudioDevice::VoiceId> voices;
    // SDL_mixer has 8 mixing channels by default, so 40 voices at once need more. They loop, so
    // one found silent below was refused or lost its channel and did not just run out.
    for (int i = 0; i < 40; ++i) voices.push_back(device->Start(tone, 0.0, true, 0.1f));
    for (AudioDevice::VoiceId voice : voices) EXPECT_TRUE(device->IsSounding(voice));
}

TEST_F(MixerDeviceTest, AStreamedVoicePausesResumesAndStops) {
    // Starts 29 s into the file and follows the same rules as a sampled voice: an id other than 0,
    // silent while paused or stopped.
    AudioDevice::VoiceId music = device->StartStream(audio_test::MusicFile(), 29.0, true, 0.5f);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(device->IsSounding(music));
    device->Pause(music);
    EXPECT_FALSE(device->IsSounding(music));
    device->Resume(music);
    EXPECT_TRUE(device->IsSounding(music));
    device->Stop(music);
    EXPECT_FALSE(device->IsSounding(music));
}

TEST_F(MixerDeviceTest, EmptyDataMakesNoVoice) {
    auto empty = std::make_shared<const engine::PcmSamples>();
    // 0 is the id for "no voice", which is why the other tests check for it before they use an id.
    EXPECT_EQ(device->Start(empty, 0.0, false, 1.0f), 0u);
}
