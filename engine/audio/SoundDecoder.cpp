/*
 * Turns sound files into 16-bit samples, or into just their layout and length. The extension picks
 * the route: WAV is loaded and converted through SDL, OGG goes through a SoundStream opened at
 * frame 0 without looping. Both routes pass the same layout check before anything is returned, and
 * every failure is thrown with the file's path in front.
 */
#include "engine/audio/SoundDecoder.h"

#include "engine/audio/SoundStream.h"
#include "engine/content/ContentError.h"

#include <SDL.h>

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

// Only the extension is examined, in any letter case; wrong contents show up later, when the file
// is parsed.
SoundFileKind KindOf(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return SoundFileKind::Wav;
    if (SoundStream::CanStream(file)) return SoundFileKind::Ogg;
    Fail(file, "not a sound file (expected .wav or .ogg)");
}

// SDL's WAV buffer, freed with SDL_FreeWAV.
struct WavBuffer {
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    // Runs on the throwing paths too, so callers need no cleanup; bytes is still null when nothing
    // was loaded.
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
    // Channels and rate are the same on both sides, so only the sample format changes.
    if (SDL_BuildAudioCVT(&convert, wav.spec.format, wav.spec.channels, wav.spec.freq, AUDIO_S16SYS,
                          wav.spec.channels, wav.spec.freq) < 0) {
        Fail(file, std::string("unsupported WAV sample format: ") + SDL_GetError());
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate size, which
    // is the input length times len_mult.
    std::vector<Uint8> work(static_cast<std::size_t>(wav.length) * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(work.data(), wav.bytes, wav.length);
    convert.buf = work.data();
    convert.len = static_cast<int>(wav.length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) Fail(file, std::string("WAV conversion failed: ") + SDL_GetError());
    // len_cvt is the size after conversion: 1000 bytes of 8-bit audio become 2000 bytes, hence
    // 1000 samples. When no conversion is needed it is not filled in, and the loaded length counts
    // instead.
    std::size_t bytes = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : wav.length;
    pcm.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * sizeof(std::int16_t));
    return pcm;
}

SoundInfo ReadWavInfo(const fs::path& file) {
    WavBuffer wav;
    LoadWav(file, wav);
    // A frame holds one sample per channel: 16-bit stereo takes 4 bytes, so 4000 bytes are 1000
    // frames. A zero size would divide by zero, so it yields no frames.
    int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.spec.format) / 8 * wav.spec.channels;
    return SoundInfo{wav.spec.freq, wav.spec.channels, bytesPerFrame > 0 ? wav.length / static_cast<Uint32>(bytesPerFrame) : 0};
}

void CheckUsable(const fs::path& file, int sampleRate, int channels) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        Fail(file, "unsupported sound layout (" + std::to_string(channels) + " channels at " +
                       std::to_string(sampleRate) + " Hz; expected mono or stereo)");
    }
}

}  // namespace

SoundInfo SoundDecoder::ReadInfo(const fs::path& file) { return Open(file).info; }

SoundDecoder::OpenedSound SoundDecoder::Open(const fs::path& file) {
    if (!fs::is_regular_file(file)) Fail(file, "sound file not found");
    OpenedSound opened;
    if (KindOf(file) == SoundFileKind::Wav) {
        opened.info = ReadWavInfo(file);
    } else {
        // The stream is handed on unread, so a later decode can start from it without parsing the
        // headers again.
        opened.stream = SoundStream::Open(file, 0.0, false);
        opened.info = SoundInfo{opened.stream->SampleRate(), opened.stream->Channels(), opened.stream->FrameCount()};
    }
    CheckUsable(file, opened.info.sampleRate, opened.info.channels);
    return opened;
}

PcmSamples SoundDecoder::Decode(const fs::path& file) {
    if (!fs::is_regular_file(file)) Fail(file, "sound file not found");
    // The temporary stream lives until the inner Decode has returned its samples by value.
    if (KindOf(file) == SoundFileKind::Ogg) return Decode(*SoundStream::Open(file, 0.0, false));
    PcmSamples pcm = DecodeWav(file);
    CheckUsable(file, pcm.sampleRate, pcm.channels);
    return pcm;
}

PcmSamples SoundDecoder::Decode(SoundStream& stream) {
    PcmSamples pcm;
    pcm.sampleRate = stream.SampleRate();
    pcm.channels = stream.Channels();
    CheckUsable(stream.File(), pcm.sampleRate, pcm.channels);
    // Only the frames still ahead are requested, so even a looping stream is not read past its
    // end.
    const std::uint64_t frames = stream.FrameCount() - stream.Position();
    pcm.samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(pcm.channels));
    int got = stream.Read(pcm.samples.data(), static_cast<int>(frames));
    // Read reports damage through Failure instead of throwing, so a partial result has to be
    // rejected here. The message already names the file.
    if (stream.Failure()) throw ContentError(*stream.Failure());
    pcm.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(pcm.channels));
    return pcm;
}

}  // namespace engine
