/*
 * Creates clips from files or from samples and moves them through their load states. A load takes
 * a new serial, then either completes at once or is queued with the audio system, and the decoded
 * samples or the failure come back with a serial to be checked. Unloading also advances the
 * serial, which makes results still on their way stale.
 */
#include "engine/audio/SoundClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/audio/SoundStream.h"
#include "engine/content/ContentError.h"
#include "engine/content/ResourceFolder.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

namespace engine {

namespace {
constexpr const char* kLoadFailedFormat = "sound clip '{0}' could not be loaded: {1}";
}  // namespace

std::shared_ptr<SoundClip> SoundClip::FromFile(const std::filesystem::path& file) {
    SoundDecoder::OpenedSound opened = SoundDecoder::Open(file);
    std::shared_ptr<SoundClip> clip(new SoundClip(file.stem().string(), opened.info));
    clip->m_file = file;
    // Both conditions must hold: an OGG of 5.1 seconds is streamed, while one of exactly 5.0
    // seconds, or a WAV of any length, is decoded whole.
    clip->m_streamed = SoundStream::CanStream(file) && opened.info.LengthSeconds() > kStreamedAboveSeconds;
    // A streamed clip's device opens streams of its own as it plays.
    if (!clip->m_streamed) clip->m_headerStream.store(std::shared_ptr<SoundStream>(std::move(opened.stream)));
    // This may call shared_from_this, so it has to wait until a shared_ptr owns the clip.
    clip->LoadAudioData();
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::FromSamples(std::string name, PcmSamples samples) {
    // The frame count must be taken before the samples are moved away below.
    SoundInfo info{samples.sampleRate, samples.channels, samples.FrameCount()};
    std::shared_ptr<SoundClip> clip(new SoundClip(std::move(name), info));
    // This second reference outlives an unload, so a clip without a file can be loaded again.
    clip->m_source = std::make_shared<const PcmSamples>(std::move(samples));
    clip->m_data = clip->m_source;
    clip->m_state = LoadState::Loaded;
    return clip;
}

void SoundClip::RegisterWith(ResourceFolder& resources) {
    resources.RegisterType<SoundClip>({".wav", ".ogg"}, [](const std::filesystem::path& file, ResourceFolder&) {
        return FromFile(file);
    });
}

void SoundClip::LoadAudioData() {
    // Failed is let through, so calling this again retries a broken load.
    if (m_state == LoadState::Loading || m_state == LoadState::Loaded) return;
    ++m_loadSerial;
    if (m_streamed) {
        m_state = LoadState::Loaded;
        return;
    }
    m_state = LoadState::Loading;
    Engine* engine = Engine::CurrentOrNull();
    AudioSystem* system = engine != nullptr ? engine->System<AudioSystem>() : nullptr;
    if (system != nullptr) {
        system->QueueLoad(shared_from_this());
        return;
    }
    try {
        FinishLoad(m_loadSerial, std::make_shared<const PcmSamples>(DecodeSource()));
    } catch (const ContentError& error) {
        FailLoad(m_loadSerial, error.what());
    }
}

void SoundClip::UnloadAudioData() {
    ++m_loadSerial;  // abandons a load in progress
    m_data.reset();
    m_state = LoadState::Unloaded;
}

PcmSamples SoundClip::DecodeSource() const {
    if (m_source) return *m_source;
    // The first decode goes on from the stream the headers were read with (the file is not read
    // and set up twice); any later one reads the file again.
    if (std::shared_ptr<SoundStream> stream = m_headerStream.exchange(nullptr)) return SoundDecoder::Decode(*stream);
    return SoundDecoder::Decode(m_file);
}

void SoundClip::FinishLoad(std::uint64_t serial, std::shared_ptr<const PcmSamples> data) {
    // With load 1, an unload (2) and a new load (3), the result of load 1 arrives while the state
    // is Loading again; only the serial tells it apart. The state check drops a second result for
    // the same load.
    if (serial != m_loadSerial || m_state != LoadState::Loading) return;
    m_data = std::move(data);
    m_state = LoadState::Loaded;
}

void SoundClip::FailLoad(std::uint64_t serial, const std::string& reason) {
    if (serial != m_loadSerial || m_state != LoadState::Loading) return;
    m_data.reset();
    m_state = LoadState::Failed;
    Log::ErrorFormat(kLoadFailedFormat, m_name, reason);
}

}  // namespace engine
