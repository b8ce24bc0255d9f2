#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

// Decodes an OGG Vorbis file a piece at a time as it plays: it holds the decoder's state and
// the file's bytes (compressed, a tenth of the samples or less), never the clip's samples.
// One thread at a time.
class SoundStream {
public:
    // Whether clips of this file can be streamed (OGG Vorbis; WAV files are read whole).
    static bool CanStream(const std::filesystem::path& file);
    // Opens the file at startSeconds (clamped into the clip); throws ContentError naming the
    // file when it cannot be read.
    static std::unique_ptr<SoundStream> Open(const std::filesystem::path& file, double startSeconds, bool loop);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    std::uint64_t FrameCount() const { return m_frameCount; }
    // Frames from the clip's start to the next frame Read gives.
    std::uint64_t Position() const { return m_position; }

    // Reads up to `frames` frames into out (frames * Channels() interleaved values). A looping
    // stream goes on from its start when it reaches its end. Fewer frames come only at the end
    // of a stream that does not loop, or where the file turns out damaged (Failure says so).
    int Read(std::int16_t* out, int frames);
    bool Ended() const { return m_ended; }
    // Why the stream ended before the clip's end, naming the file; empty otherwise.
    const std::optional<std::string>& Failure() const { return m_failure; }

private:
    struct VorbisCloser {
        void operator()(stb_vorbis* vorbis) const;
    };

    explicit SoundStream(std::filesystem::path file);
    // Reads the whole file and opens the decoder over it; the decoder's error code, 0 when open.
    int OpenDecoder();
    void Rewind();
    void Fail(const std::string& reason);

    std::filesystem::path m_file;
    std::vector<char> m_bytes;  // the whole file: the decoder reads it in place, so it outlives the decoder
    std::unique_ptr<stb_vorbis, VorbisCloser> m_vorbis;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::uint64_t m_frameCount = 0;
    std::uint64_t m_position = 0;  // frames
    bool m_loop = false;
    bool m_ended = false;
    std::optional<std::string> m_failure;
};

}  // namespace engine
