#pragma once

#include "engine/audio/PcmSamples.h"

#include <filesystem>

namespace engine {

// Reads WAV (through SDL, no audio device needed) and OGG Vorbis (through SoundStream) files.
// Each call throws ContentError naming the file and the reason when the file is missing, of
// another kind, or broken; ReadInfo reads an OGG file's headers and last page only, Decode
// also fails when the samples stop before the length the file gives. Safe on any thread.
class SoundDecoder {
public:
    static SoundInfo ReadInfo(const std::filesystem::path& file);
    static PcmSamples Decode(const std::filesystem::path& file);
};

}  // namespace engine
