#pragma once

#include "engine/audio/SoundStream.h"

#include <SDL_audio.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The streamed voices of a device and their mixing. The device's audio thread mixes them into
// its output (Mix), decoding each stream a piece at a time as it goes, while the main thread
// starts, pauses and stops them; every operation takes the one lock.
class StreamMixer {
public:
    using VoiceId = std::uint64_t;

    // The device's output: frames per second, SDL sample format, interleaved channels.
    StreamMixer(int frequency, SDL_AudioFormat format, int channels);

    // Takes the stream as the voice; false when it cannot be converted to the output's layout.
    bool Add(VoiceId voice, std::unique_ptr<SoundStream> stream, float volume);
    void Remove(VoiceId voice);
    bool Has(VoiceId voice) const;
    void SetPaused(VoiceId voice, bool paused);
    // Linear gain 0..1.
    void SetVolume(VoiceId voice, float volume);
    // Added, not paused and not played to its end.
    bool IsSounding(VoiceId voice) const;

    // Audio thread: adds the next `bytes` of every playing voice to out (the output's format).
    void Mix(std::uint8_t* out, int bytes);
    // Main thread: why streams stopped before their end since the last call ("FILE: reason").
    std::vector<std::string> TakeFailures();

private:
    struct ConverterDeleter {
        void operator()(SDL_AudioStream* converter) const { SDL_FreeAudioStream(converter); }
    };
    struct Voice {
        std::unique_ptr<SoundStream> stream;
        std::unique_ptr<SDL_AudioStream, ConverterDeleter> converter;  // file layout -> output
        std::vector<std::int16_t> piece;      // the last piece decoded
        std::vector<std::uint8_t> converted;  // one mix's worth in the output's format
        float volume = 1.0f;
        bool paused = false;
        bool drained = false;   // the stream has ended and the converter was flushed
        bool finished = false;  // everything it had has been mixed
    };

    // Converts pieces until `bytes` are ready or the stream is drained; returns the bytes got.
    int Pull(Voice& voice, int bytes);

    int m_frequency;
    SDL_AudioFormat m_format;
    int m_channels;
    mutable std::mutex m_mutex;
    std::map<VoiceId, Voice> m_voices;
    std::vector<std::string> m_failures;
};

}  // namespace engine
