#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Handle.h"
#include "engine/engine/EngineSystem.h"

#include <future>
#include <memory>
#include <vector>

namespace engine {

class AudioSource;

// The sound part of the frame. At the start of each frame it finishes the clip loads asked
// for since the last one (a headless run waits for them, so every run loads in the same
// frames; a windowed run takes those that are ready). At the end of each frame it makes the
// device follow the sources. A headless run never opens a sound device.
class AudioSystem : public EngineSystem {
public:
    static constexpr const char* kNoDeviceFormat = "no sound device, playing silently: {0}";

    // Windowed runs open the SDL_mixer device (silent, with a warning, when there is none).
    explicit AudioSystem(bool headless);
    ~AudioSystem() override;

    AudioDevice& Device() { return *m_device; }
    // Replaces the backend (tests); voices of the old one are dropped.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // Source side: a source that has played once is followed from then on.
    void Track(AudioSource& source);
    // Clip side: decodes the clip's data on a worker thread.
    void QueueLoad(std::shared_ptr<SoundClip> clip);
    std::size_t PendingLoadCount() const { return m_loads.size(); }

    void OnInput(Engine& engine) override;
    void OnEndFrame(Engine& engine) override;

private:
    struct PendingLoad {
        std::shared_ptr<SoundClip> clip;
        std::uint64_t serial = 0;
        std::future<std::shared_ptr<const PcmSamples>> result;
    };
    // What the device was last told about one source.
    struct Voice {
        Handle<AudioSource> source;
        AudioDevice::VoiceId id = 0;
        std::uint64_t playSerial = 0;
        bool started = false;
        bool paused = false;
        float volume = 1.0f;
    };

    void FinishLoads();
    void SyncVoice(Voice& voice, AudioSource& source, bool appPaused);
    void StartVoice(Voice& voice, AudioSource& source);
    void StopVoice(Voice& voice);

    bool m_headless;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<PendingLoad> m_loads;
    std::vector<Voice> m_voices;
};

}  // namespace engine
