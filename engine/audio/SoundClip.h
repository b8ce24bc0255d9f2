#pragma once

#include "engine/audio/PcmSamples.h"
#include "engine/content/Asset.h"
#include "engine/core/EnumTraits.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ResourceFolder;
class SoundStream;

// A sound clip from the resource folder (WAV or OGG) or made in code. Its name, length and
// layout are known from the moment it exists; its audio data is loaded and unloaded on
// request. Clips from the resource folder arrive loading: only the file's headers are read,
// and the audio system decodes the samples later (on a worker in windowed runs). An OGG clip
// longer than kStreamedAboveSeconds is streamed instead: it is loaded as soon as its headers
// are read, it never holds its samples, and a device decodes it piece by piece as it plays.
class SoundClip : public Asset, public std::enable_shared_from_this<SoundClip> {
public:
    // A source without its clip is silent.
    static constexpr bool kContentMayLackIt = true;

    enum class LoadState { Unloaded, Loading, Loaded, Failed };

    static constexpr double kStreamedAboveSeconds = 5.0;

    // Reads the file's headers and starts loading its data (LoadAudioData); throws
    // ContentError naming the file when the headers are missing or broken.
    static std::shared_ptr<SoundClip> FromFile(const std::filesystem::path& file);
    // A clip over samples made in code (generated tones, tests); its data starts loaded.
    static std::shared_ptr<SoundClip> FromSamples(std::string name, PcmSamples samples);
    // Makes WAV and OGG files of the resource folder load as clips.
    static void RegisterWith(ResourceFolder& resources);

    // The asset name: the file name without extension ("Ostrim_StartGoal").
    const std::string& Name() const { return m_name; }
    double LengthSeconds() const { return m_info.LengthSeconds(); }
    int SampleRate() const { return m_info.sampleRate; }
    int Channels() const { return m_info.channels; }
    LoadState State() const { return m_state; }
    // Played from its file as it plays, never decoded whole.
    bool IsStreamed() const { return m_streamed; }
    // The file it was read from; empty for clips made in code.
    const std::filesystem::path& File() const { return m_file; }
    // The decoded samples while loaded; otherwise (and always for a streamed clip) nullptr.
    const std::shared_ptr<const PcmSamples>& Data() const { return m_data; }

    // Starts loading the audio data: the audio system decodes it (on a worker in windowed
    // runs) and finishes the load at the start of a later frame (the next one headless), state
    // Loading until then; without a running audio system it loads at once. A streamed clip is
    // loaded at once, as it has nothing to decode. Nothing happens while it is loading or
    // loaded. A failure logs one error naming the clip, the file and the reason, and leaves
    // Failed; the clip then plays silently.
    void LoadAudioData();
    // Drops the audio data (a load in progress is abandoned). Sources that play it go on.
    void UnloadAudioData();

    // Audio system side: decodes the clip's source; throws ContentError on a broken file.
    PcmSamples DecodeSource() const;
    // Audio system side: the outcome of a load started by LoadAudioData. The serial tells
    // whether the load is still the current one (an unload in between abandons it).
    std::uint64_t LoadSerial() const { return m_loadSerial; }
    void FinishLoad(std::uint64_t serial, std::shared_ptr<const PcmSamples> data);
    void FailLoad(std::uint64_t serial, const std::string& reason);

private:
    SoundClip(std::string name, SoundInfo info) : m_name(std::move(name)), m_info(info) {}

    std::string m_name;
    SoundInfo m_info;
    std::filesystem::path m_file;                  // empty for clips made in code
    bool m_streamed = false;
    std::shared_ptr<const PcmSamples> m_source;    // the samples of a clip made in code
    std::shared_ptr<const PcmSamples> m_data;
    // The OGG stream FromFile read the headers with, until the first decode takes it (decodes
    // may run on workers, so it is taken atomically).
    mutable std::atomic<std::shared_ptr<SoundStream>> m_headerStream;
    LoadState m_state = LoadState::Unloaded;
    std::uint64_t m_loadSerial = 0;
};

template <>
struct EnumTraits<SoundClip::LoadState> {
    static constexpr std::array values{SoundClip::LoadState::Unloaded, SoundClip::LoadState::Loading,
                                       SoundClip::LoadState::Loaded, SoundClip::LoadState::Failed};
    static constexpr std::array<std::string_view, 4> names{"Unloaded", "Loading", "Loaded", "Failed"};
};

}  // namespace engine
