#include "engine/audio/SoundDecoder.h"

#include "engine/content/ContentError.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {

enum class SoundFileKind { Wav, Ogg };

[[noreturn]] void Fail(const fs::path& file, const std::string& reason) {
    throw ContentError(file.string() + ": " + reason);
}

SoundFileKind KindOf(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return SoundFileKind::Wav;
    if (extension == ".ogg") return SoundFileKind::Ogg;
    Fail(file, "not a sound file (expected .wav or .ogg)");
}

// SDL's WAV buffer, freed with SDL_FreeWAV.
struct WavBuffer {
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ~WavBuffer() {
        if (bytes != nullptr) SDL_FreeWAV(bytes);
    }
};

void LoadWav(const fs::path& file, WavBuffer& wav) {
    if (SDL_LoadWAV(file.string().c_str(), &wav.spec, &wav.bytes, &wav.length) == nullptr) {
        Fail(file, std::string("cannot be read as WAV: ") + SDL_GetError());
    }
}

PcmSamples DecodeWav(const fs::path& file) {
    WavBuffer wav;
    LoadWav(file, wav);
    PcmSamples pcm;
    pcm.sampleRate = wav.spec.freq;
    pcm.channels = wav.spec.channels;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wav.spec.format, wav.spec.channels, wav.spec.freq, AUDIO_S16SYS,
                          wav.spec.channels, wav.spec.freq) < 0) {
        Fail(file, std::string("unsupported WAV sample format: ") + SDL_GetError());
    }
    std::vector<Uint8> work(static_cast<std::size_t>(wav.length) * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(work.data(), wav.bytes, wav.length);
    convert.buf = work.data();
    convert.len = static_cast<int>(wav.length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) Fail(file, std::string("WAV conversion failed: ") + SDL_GetError());
    std::size_t bytes = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : wav.length;
    pcm.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * sizeof(std::int16_t));
    return pcm;
}

SoundInfo ReadWavInfo(const fs::path& file) {
    WavBuffer wav;
    LoadWav(file, wav);
    int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.spec.format) / 8 * wav.spec.channels;
    return SoundInfo{wav.spec.freq, wav.spec.channels, bytesPerFrame > 0 ? wav.length / static_cast<Uint32>(bytesPerFrame) : 0};
}

struct VorbisCloser {
    void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};
using VorbisFile = std::unique_ptr<stb_vorbis, VorbisCloser>;

VorbisFile OpenVorbis(const fs::path& file) {
    int error = 0;
    VorbisFile vorbis(stb_vorbis_open_filename(file.string().c_str(), &error, nullptr));
    if (!vorbis) Fail(file, "cannot be read as OGG Vorbis (decoder error " + std::to_string(error) + ")");
    return vorbis;
}

SoundInfo ReadOggInfo(const fs::path& file) {
    VorbisFile vorbis = OpenVorbis(file);
    stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    return SoundInfo{static_cast<int>(info.sample_rate), info.channels, stb_vorbis_stream_length_in_samples(vorbis.get())};
}

PcmSamples DecodeOgg(const fs::path& file) {
    VorbisFile vorbis = OpenVorbis(file);
    stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    PcmSamples pcm;
    pcm.sampleRate = static_cast<int>(info.sample_rate);
    pcm.channels = info.channels;
    pcm.samples.resize(static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis.get())) *
                       static_cast<std::size_t>(info.channels));
    int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels, pcm.samples.data(),
                                                          static_cast<int>(pcm.samples.size()));
    pcm.samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
    return pcm;
}

void CheckUsable(const fs::path& file, int sampleRate, int channels) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        Fail(file, "unsupported sound layout (" + std::to_string(channels) + " channels at " +
                       std::to_string(sampleRate) + " Hz; expected mono or stereo)");
    }
}

}  // namespace

SoundInfo SoundDecoder::ReadInfo(const fs::path& file) {
    if (!fs::is_regular_file(file)) Fail(file, "sound file not found");
    SoundInfo info = KindOf(file) == SoundFileKind::Wav ? ReadWavInfo(file) : ReadOggInfo(file);
    CheckUsable(file, info.sampleRate, info.channels);
    return info;
}

PcmSamples SoundDecoder::Decode(const fs::path& file) {
    if (!fs::is_regular_file(file)) Fail(file, "sound file not found");
    PcmSamples pcm = KindOf(file) == SoundFileKind::Wav ? DecodeWav(file) : DecodeOgg(file);
    CheckUsable(file, pcm.sampleRate, pcm.channels);
    return pcm;
}

}  // namespace engine
