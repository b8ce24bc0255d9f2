#pragma once

#include "engine/audio/PcmSamples.h"

#include <filesystem>
#include <memory>

namespace engine {

class SoundStream;

// Reads WAV (through SDL, no audio device needed) and OGG Vorbis (through SoundStream) files.
// Each call throws ContentError naming the file and the reason when the file is missing, of
// another kind, or broken; ReadInfo reads an OGG file's headers and last page only, Decode
// also fails when the samples stop before the length the file gives. Safe on any thread.
class SoundDecoder {
public:
    // A file's layout and length, and for an OGG file the stream its headers were read with,
    // at its start (a WAV file keeps nothing open).
    struct OpenedSound {
        SoundInfo info;
        std::unique_ptr<SoundStream> stream;
    };

    static SoundInfo ReadInfo(const std::filesystem::path& file);
    static OpenedSound Open(const std::filesystem::path& file);
    static PcmSamples Decode(const std::filesystem::path& file);
    // Decodes an OGG stream from where it stands to its end (its whole clip when fresh from Open).
    static PcmSamples Decode(SoundStream& stream);
};

}  // namespace engine
