#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Decoded audio: interleaved signed 16-bit samples at a sample rate, as clips keep them.
struct PcmSamples {
    int sampleRate = 44100;  // frames per second
    int channels = 1;        // 1 mono, 2 stereo
    std::vector<std::int16_t> samples;  // frameCount * channels values

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double LengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }
};

// What a sound file says about itself without decoding all of it.
struct SoundInfo {
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frameCount = 0;

    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frameCount) / sampleRate : 0.0; }
};

}  // namespace engine
