#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/StreamMixer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerLibrary;

// The SDL_mixer backend of windowed runs (the library is loaded when the device opens). Each voice of clip data plays on a mixer channel;
// clip data is converted to the device's format once per clip data and shared by its voices.
// Streamed voices are decoded and mixed on the mixer's audio thread, through its music hook
// (StreamMixer), so a long clip never sits in memory whole.
class MixerAudioDevice : public AudioDevice {
public:
    static constexpr const char* kStreamFailedFormat = "sound stream stopped early: {0}";

    // Opens the default sound device; nullptr (with the reason in error) when there is none.
    // Any thread may open it (as long as no other thread starts or stops an SDL subsystem
    // meanwhile); it is then used from one thread.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool IsOpen() const override { return true; }
    VoiceId Start(const std::shared_ptr<const PcmSamples>& data, double startSeconds, bool loop, float volume) override;
    VoiceId StartStream(const std::filesystem::path& file, double startSeconds, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsSounding(VoiceId voice) const override;
    void Update() override;

private:
    // Clip data in the device's sample format.
    struct DeviceSound {
        std::shared_ptr<const PcmSamples> source;  // kept so its address is not reused while cached
        std::vector<unsigned char> bytes;
    };
    // A chunk over borrowed bytes; freeing it leaves the bytes alone.
    struct ChunkDeleter {
        void (*freeChunk)(Mix_Chunk*);  // the loaded library's; value-initialised (null) while empty
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkOwner = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct Voice {
        std::shared_ptr<DeviceSound> sound;
        ChunkOwner chunk;      // from the start position
        ChunkOwner loopChunk;  // the whole clip, when a loop started past its beginning
        int channel = -1;
        bool paused = false;
    };

    MixerAudioDevice(std::unique_ptr<MixerLibrary> mix, int frequency, unsigned short format, int channels);
    static void MixStreams(void* mixer, unsigned char* out, int bytes);
    std::shared_ptr<DeviceSound> Convert(const std::shared_ptr<const PcmSamples>& data);
    int PlayOnFreeChannel(Mix_Chunk* chunk, int loops);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    bool OwnsChannel(VoiceId id, const Voice& voice) const;

    std::unique_ptr<MixerLibrary> m_mix;  // first in, last out: everything below calls into it
    int m_frequency;
    unsigned short m_format;
    int m_channels;
    int m_bytesPerFrame;
    int m_channelCount = 16;
    VoiceId m_nextVoice = 1;
    std::map<VoiceId, Voice> m_voices;
    std::map<int, VoiceId> m_channelOwners;
    std::map<const PcmSamples*, std::weak_ptr<DeviceSound>> m_converted;
    std::unique_ptr<StreamMixer> m_streams;  // read by the audio thread until the hook is removed
};

}  // namespace engine
