/*
 * Makes sine samples, writes them as WAV files into a temporary assets folder and builds an engine
 * over that folder, so audio tests need few real sound files. A test writes its files through
 * TempAssets, then makes the engine, then loads clips and steps it with RunFrames. The folder
 * vanishes with its TempAssets object, which therefore has to outlive the engine made from it.
 */
#pragma once

#include "engine/audio/PcmSamples.h"
#include "engine/audio/SoundClip.h"
#include "engine/engine/Engine.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace audio_test {

// A sine tone of the given length (mono, 8 kHz: small and exact).
inline engine::PcmSamples Tone(double seconds, int sampleRate = 8000, int channels = 1) {
    engine::PcmSamples pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = channels;
    // Rounding keeps a product that lands a hair below a whole number from losing a frame; 0.25 s
    // at 8000 Hz gives 2000 frames.
    auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    pcm.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        // The whole-number division turns a sample index into a frame index, so the channels of
        // one frame share one time: in stereo, samples 6 and 7 both belong to frame 3.
        double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / sampleRate;
        pcm.samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t));
    }
    return pcm;
}

inline std::shared_ptr<engine::SoundClip> ToneClip(const std::string& name, double seconds) {
    return engine::SoundClip::FromSamples(name, Tone(seconds));
}

// The game's music: the one long OGG file at hand (30 s, 44.1 kHz stereo).
inline std::filesystem::path MusicFile() {
    return std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources" / "BGM" / "Varnel_OutGame.ogg";
}

// Writes a 16-bit PCM WAV file.
inline void WriteWav(const std::filesystem::path& file, const engine::PcmSamples& pcm) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first eight bytes of the file: 36 bytes of header follow them,
    // then the data. A stereo tone of 2000 frames has 8000 data bytes, so 8036 is written.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(pcm.channels));
    put32(static_cast<std::uint32_t>(pcm.sampleRate));
    put32(static_cast<std::uint32_t>(pcm.sampleRate * pcm.channels * 2));
    put16(static_cast<std::uint16_t>(pcm.channels * 2));
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.samples.data()), dataBytes);
}

// A throw-away assets folder with an empty scene list; removed with the object.
class TempAssets {
public:
    TempAssets() {
        std::random_device device;
        // The random suffix keeps the folders of tests running at the same time apart.
        m_root = std::filesystem::temp_directory_path() / ("roadwheel-audio-" + std::to_string(device()));
        std::filesystem::create_directories(m_root / "Resources");
        std::ofstream(m_root / "ProjectSettings.json") << R"({"scenes": []})";
    }
    ~TempAssets() { std::filesystem::remove_all(m_root); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Resource(const std::string& relative) const { return m_root / "Resources" / relative; }

    std::unique_ptr<engine::Engine> MakeEngine(std::unique_ptr<engine::Platform> platform = nullptr) const {
        engine::EngineOptions options;
        options.assetsRoot = m_root;
        options.platform = std::move(platform);
        return std::make_unique<engine::Engine>(std::move(options));
    }

private:
    std::filesystem::path m_root;
};

// Runs frames of the headless clock (1/60 s each).
inline void RunFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame();
}

}  // namespace audio_test
