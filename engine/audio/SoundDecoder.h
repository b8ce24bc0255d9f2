#pragma once

#include "engine/audio/PcmSamples.h"

#include <filesystem>

namespace engine {

// Reads WAV (through SDL, no audio device needed) and OGG Vorbis (stb_vorbis) files.
// Each call throws ContentError naming the file and the reason when the file is
// missing, of another kind, or broken. Safe on any thread.
class SoundDecoder {
public:
    static SoundInfo ReadInfo(const std::filesystem::path& file);
    static PcmSamples Decode(const std::filesystem::path& file);
};

}  // namespace engine
