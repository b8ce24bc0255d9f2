/*
 * Plays streamed voices into a device's output buffer: Mix asks Pull for each sounding voice's
 * bytes, and Pull decodes pieces through an SDL converter into the output's format until enough
 * are ready. The voice map and the failure list share one mutex, so a call that changes a voice
 * waits for a mix in progress. A voice that has run dry stays in the map, marked finished, until
 * it is removed or its id is added again.
 */
#include "engine/audio/StreamMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Frames decoded at a time: about 46 ms at 44.1 kHz, a couple of the device's mixes.
constexpr int kPieceFrames = 2048;

// Maps the linear gain to SDL's integer scale, whose top is 128: 0.5 gives 64, and 1.7 is clamped
// to 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

}  // namespace

StreamMixer::StreamMixer(int frequency, SDL_AudioFormat format, int channels)
    : m_frequency(frequency), m_format(format), m_channels(channels) {}

bool StreamMixer::Add(VoiceId id, std::unique_ptr<SoundStream> stream, float volume) {
    Voice voice;
    // The converter and the piece buffer are made before the lock is taken, so their allocations
    // do not hold up the audio thread.
    voice.converter.reset(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(stream->Channels()), stream->SampleRate(),
                                             m_format, static_cast<Uint8>(m_channels), m_frequency));
    if (!voice.converter) return false;
    voice.piece.resize(static_cast<std::size_t>(kPieceFrames) * static_cast<std::size_t>(stream->Channels()));
    voice.stream = std::move(stream);
    voice.volume = volume;
    std::lock_guard lock(m_mutex);
    m_voices[id] = std::move(voice);
    return true;
}

void StreamMixer::Remove(VoiceId id) {
    std::lock_guard lock(m_mutex);
    m_voices.erase(id);
}

bool StreamMixer::Has(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    return m_voices.contains(id);
}

void StreamMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_mutex);
    if (auto found = m_voices.find(id); found != m_voices.end()) found->second.paused = paused;
}

void StreamMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(m_mutex);
    if (auto found = m_voices.find(id); found != m_voices.end()) found->second.volume = volume;
}

bool StreamMixer::IsSounding(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    auto found = m_voices.find(id);
    return found != m_voices.end() && !found->second.paused && !found->second.finished;
}

void StreamMixer::Mix(std::uint8_t* out, int bytes) {
    std::lock_guard lock(m_mutex);
    for (auto& [id, voice] : m_voices) {
        if (voice.paused || voice.finished) continue;
        int got = Pull(voice, bytes);
        if (got > 0) SDL_MixAudioFormat(out, voice.converted.data(), m_format, static_cast<Uint32>(got), MixVolume(voice.volume));
        // Pull comes up short only when the stream is drained or the conversion fails; the tail
        // has just been mixed, and the rest of out keeps what it held.
        if (got < bytes) voice.finished = true;
    }
}

// Runs under the lock Mix holds. One piece can fill several mixes: 2048 mono frames at 22050 Hz
// become about 16384 bytes of 16-bit stereo at 44100 Hz.
int StreamMixer::Pull(Voice& voice, int bytes) {
    SDL_AudioStream* converter = voice.converter.get();
    while (!voice.drained && SDL_AudioStreamAvailable(converter) < bytes) {
        int frames = voice.stream->Read(voice.piece.data(), kPieceFrames);
        if (frames > 0) {
            SDL_AudioStreamPut(converter, voice.piece.data(),
                               frames * voice.stream->Channels() * static_cast<int>(sizeof(std::int16_t)));
        }
        // Checked after the put, because the read that ends the stream may still have given
        // frames.
        if (!voice.stream->Ended()) continue;
        if (voice.stream->Failure()) m_failures.push_back(*voice.stream->Failure());
        // The resampler holds back some samples until it is flushed; without this the last of the
        // clip would be lost.
        SDL_AudioStreamFlush(converter);
        voice.drained = true;
    }
    if (voice.converted.size() < static_cast<std::size_t>(bytes)) voice.converted.resize(static_cast<std::size_t>(bytes));
    // SDL returns -1 on an error; as 0 it makes Mix finish the voice.
    return std::max(0, SDL_AudioStreamGet(converter, voice.converted.data(), bytes));
}

std::vector<std::string> StreamMixer::TakeFailures() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failures, {});
}

}  // namespace engine
