/*
 * Decodes an OGG Vorbis file piece by piece from a copy of its compressed bytes in memory. Opening
 * parses the headers, finds the length and seeks to the start frame; reads then advance a position
 * that is compared with that length to tell a real end from damage. Opening throws on failure,
 * whereas reading records the failure and ends the stream.
 */
#include "engine/audio/SoundStream.h"

#include "engine/content/ContentError.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>

namespace engine {

namespace fs = std::filesystem;

namespace {

// stb_vorbis's error when it cannot find the last page, which tells the stream's length.
constexpr int kNoLastPageError = VORBIS_cant_find_last_page;

[[noreturn]] void Throw(const fs::path& file, const std::string& reason) {
    throw ContentError(file.string() + ": " + reason);
}

}  // namespace

void SoundStream::VorbisCloser::operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }

bool SoundStream::CanStream(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ogg";
}

std::unique_ptr<SoundStream> SoundStream::Open(const fs::path& file, double startSeconds, bool loop) {
    std::unique_ptr<SoundStream> stream(new SoundStream(file));
    int error = stream->OpenDecoder();
    if (!stream->m_vorbis) Throw(file, "cannot be read as OGG Vorbis (decoder error " + std::to_string(error) + ")");
    stream->m_loop = loop;
    // The decoder reports an unknown length as 0 too, so its error code separates a damaged file
    // from an empty one.
    if (stream->m_frameCount == 0) {
        bool cut = stb_vorbis_get_error(stream->m_vorbis.get()) == kNoLastPageError;
        Throw(file, cut ? "the end of the stream cannot be found (cut short or damaged)" : "holds no sound");
    }
    auto startFrame = static_cast<std::uint64_t>(std::max(0.0, startSeconds) * stream->m_sampleRate);
    // A start past the end lands on the last frame: 2.0 s at 44100 Hz is frame 88200, which
    // becomes 66149 in a clip of 66150 frames. The subtraction cannot wrap, as a count of 0 has
    // thrown above.
    startFrame = std::min(startFrame, stream->m_frameCount - 1);
    if (startFrame > 0) {
        if (stb_vorbis_seek(stream->m_vorbis.get(), static_cast<unsigned>(startFrame)) == 0) {
            Throw(file, "cannot seek to " + std::to_string(startSeconds) + " s (damaged)");
        }
        stream->m_position = startFrame;
    }
    return stream;
}

SoundStream::SoundStream(fs::path file) : m_file(std::move(file)) {}

int SoundStream::OpenDecoder() {
    // The decoder reads its headers and looks for the last page a byte at a time: from memory
    // that is a load, from a file a library call per byte.
    std::ifstream in(m_file, std::ios::binary | std::ios::ate);
    if (!in) return VORBIS_file_open_failure;
    // The file was opened at its end, so this position is its size.
    const std::streamoff size = in.tellg();
    // The decoder takes the length as an int, so a larger file is refused.
    if (size < 0 || size > std::numeric_limits<int>::max()) return VORBIS_file_open_failure;
    m_bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(m_bytes.data(), size)) return VORBIS_file_open_failure;
    int error = 0;
    // The decoder reads from m_bytes without copying it, so the buffer must stay unchanged while
    // the decoder is open.
    m_vorbis.reset(stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(m_bytes.data()),
                                          static_cast<int>(m_bytes.size()), &error, nullptr));
    if (!m_vorbis) return error;
    stb_vorbis_info info = stb_vorbis_get_info(m_vorbis.get());
    m_sampleRate = static_cast<int>(info.sample_rate);
    m_channels = info.channels;
    m_frameCount = stb_vorbis_stream_length_in_samples(m_vorbis.get());
    return 0;
}

SoundStream::~SoundStream() = default;

// The buffer needs room for frames * channels values. Fewer frames come back only once the stream
// has ended or failed.
int SoundStream::Read(std::int16_t* out, int frames) {
    int done = 0;
    while (done < frames && !m_ended) {
        // The decoder takes a count of values but returns frames: in stereo, with 200 of 512
        // frames done, it writes from value 400 and may fill 624.
        int got = stb_vorbis_get_samples_short_interleaved(m_vorbis.get(), m_channels, out + done * m_channels,
                                                           (frames - done) * m_channels);
        done += got;
        m_position += static_cast<std::uint64_t>(got);
        if (got > 0) continue;
        // The decoder gives nothing more: the end, unless the file promised more frames.
        if (m_position < m_frameCount) {
            Fail("damaged: decoding stopped at frame " + std::to_string(m_position) + " of " +
                 std::to_string(m_frameCount));
        } else if (m_loop) {
            // The loop then keeps filling the same buffer, so a repeat leaves no gap. If the
            // decoder still gives nothing, position 0 is below the length and the stream fails
            // instead of spinning.
            Rewind();
        } else {
            m_ended = true;
        }
    }
    return done;
}

void SoundStream::Rewind() {
    if (stb_vorbis_seek_start(m_vorbis.get()) == 0) {
        Fail("damaged: cannot go back to its start");
        return;
    }
    m_position = 0;
}

// Ending the stream stops the loop in Read, which still returns the frames decoded before the
// damage.
void SoundStream::Fail(const std::string& reason) {
    m_failure = m_file.string() + ": " + reason;
    m_ended = true;
}

}  // namespace engine
