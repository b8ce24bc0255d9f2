#pragma once

#include "engine/audio/PcmSamples.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

// What makes sound: the audio system tells it which clip data to start, pause, resume and
// stop. It decides nothing about playing state; that follows the game's clock. Voice 0 is
// no voice (a device that cannot or need not sound).
class AudioDevice {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioDevice() = default;
    // True when a real sound device is open.
    virtual bool IsOpen() const = 0;
    virtual VoiceId Start(const std::shared_ptr<const PcmSamples>& data, double startSeconds, bool loop, float volume) = 0;
    // A voice that decodes the file as it plays (SoundStream) from startSeconds.
    virtual VoiceId StartStream(const std::filesystem::path& file, double startSeconds, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Whether the voice still makes sound (for tests and tools).
    virtual bool IsSounding(VoiceId voice) const = 0;
    // Once a frame, after the sources have been synchronised (on the main thread: the place
    // to log what went wrong on the device's own thread).
    virtual void Update() {}
};

// The backend of headless runs: no device is opened and nothing sounds.
class SilentAudioDevice : public AudioDevice {
public:
    bool IsOpen() const override { return false; }
    VoiceId Start(const std::shared_ptr<const PcmSamples>&, double, bool, float) override { return 0; }
    VoiceId StartStream(const std::filesystem::path&, double, bool, float) override { return 0; }
    void Stop(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    bool IsSounding(VoiceId) const override { return false; }
};

}  // namespace engine
