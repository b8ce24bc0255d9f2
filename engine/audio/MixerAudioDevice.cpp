/*
 * Plays sound through SDL_mixer in two ways. Start converts samples to the device's format, shares
 * the bytes between voices and plays them on a channel; StartStream gives a file to the stream
 * mixer, which fills the music hook's buffer. Both draw ids from one counter, so the control
 * methods ask the stream mixer first and then look in m_voices. Channels are reused, so a voice
 * may touch its channel only while m_channelOwners names it. Update has to keep running for loops
 * started partway through to carry on.
 */
#include "engine/audio/MixerAudioDevice.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/error.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;

// An SDL audio stream, freed with SDL_FreeAudioStream.
struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using StreamOwner = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

int MixerVolume(float volume) {
    // Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64 and 0.3 gives 38.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The sound library's own diagnostics (a machine without a sound card makes it list every
// configuration it tried) reach the console only as info messages would; the failure itself
// is still reported as a warning by the audio system.
void IgnoreSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibraryUnlessVerbose() {
    // A null handler restores ALSA's own, which prints to stderr.
    snd_lib_error_set_handler(Log::PrintsInfo() ? nullptr : &IgnoreSoundLibraryMessage);
}

}  // namespace

void MixerAudioDevice::ChunkDeleter::operator()(Mix_Chunk* chunk) const { freeChunk(chunk); }

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    std::unique_ptr<MixerLibrary> mix = MixerLibrary::Load(error);
    if (!mix) return nullptr;
    QuietSoundLibraryUnlessVerbose();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (mix->OpenAudio(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kChunkFrames) != 0) {
        error = Mix_GetError();
        // No device object exists yet to do this in its destructor, so the subsystem started above
        // is shut down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run with other values than those requested; conversion and byte offsets must
    // follow what was actually opened.
    mix->QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(mix), frequency, format, channels));
}

// A frame holds one sample per channel, so 16-bit stereo takes 16 / 8 * 2 = 4 bytes.
MixerAudioDevice::MixerAudioDevice(std::unique_ptr<MixerLibrary> mix, int frequency, unsigned short format,
                                   int channels)
    : m_mix(std::move(mix)),
      m_frequency(frequency),
      m_format(format),
      m_channels(channels),
      m_bytesPerFrame(SDL_AUDIO_BITSIZE(format) / 8 * channels),
      m_streams(std::make_unique<StreamMixer>(frequency, format, channels)) {
    m_mix->AllocateChannels(m_channelCount);
    // SDL_mixer calls the hook on its audio thread with this raw pointer, so the stream mixer must
    // live until the hook is cleared.
    m_mix->HookMusic(&MixerAudioDevice::MixStreams, m_streams.get());
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels and the hook must be silent before the chunks, bytes and streams they read go away.
    m_mix->HookMusic(nullptr, nullptr);
    m_mix->HaltChannel(-1);
    // Frees the chunks while the mixer is still open.
    m_voices.clear();
    m_mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the clip's bytes in device format, or nullptr when SDL cannot convert them. The cache is
// keyed by the address of the samples and holds weak pointers, so the bytes go with the last voice
// using them. Each DeviceSound keeps its source alive, so a live entry's address cannot be reused
// by other samples.
std::shared_ptr<MixerAudioDevice::DeviceSound> MixerAudioDevice::Convert(const std::shared_ptr<const PcmSamples>& data) {
    if (auto cached = m_converted.find(data.get()); cached != m_converted.end()) {
        if (auto sound = cached->second.lock()) return sound;
    }
    std::erase_if(m_converted, [](const auto& entry) { return entry.second.expired(); });
    StreamOwner stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(data->channels), data->sampleRate,
                                          m_format, static_cast<Uint8>(m_channels), m_frequency));
    if (!stream) return nullptr;
    auto sound = std::make_shared<DeviceSound>();
    sound->source = data;
    int inputBytes = static_cast<int>(data->samples.size() * sizeof(std::int16_t));
    // The flush releases what the converter still holds back; without it the end of the sound
    // would be missing from the available count.
    if (SDL_AudioStreamPut(stream.get(), data->samples.data(), inputBytes) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return nullptr;
    }
    sound->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
    int got = SDL_AudioStreamGet(stream.get(), sound->bytes.data(), static_cast<int>(sound->bytes.size()));
    // A failed read returns -1 and leaves the bytes empty, which Start turns into voice 0.
    sound->bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
    m_converted[data.get()] = sound;
    return sound;
}

int MixerAudioDevice::PlayOnFreeChannel(Mix_Chunk* chunk, int loops) {
    // The first -1 asks for any free channel, the last sets no time limit. A loops value of -1
    // repeats forever and 0 plays once.
    int channel = m_mix->PlayChannelTimed(-1, chunk, loops, -1);
    if (channel >= 0) return channel;
    // Any number of sources may sound: grow the mixer when every channel is taken.
    m_channelCount *= 2;
    m_mix->AllocateChannels(m_channelCount);
    return m_mix->PlayChannelTimed(-1, chunk, loops, -1);
}

AudioDevice::VoiceId MixerAudioDevice::Start(const std::shared_ptr<const PcmSamples>& data, double startSeconds,
                                             bool loop, float volume) {
    if (!data || data->samples.empty()) return 0;
    std::shared_ptr<DeviceSound> sound = Convert(data);
    if (!sound || sound->bytes.empty()) return 0;
    std::size_t frames = sound->bytes.size() / static_cast<std::size_t>(m_bytesPerFrame);
    // Clamped to the last frame so the chunk is never empty. Counting in whole frames keeps the
    // channels aligned: at 44100 Hz with 4-byte frames, 0.5 s is frame 22050, offset 88200.
    std::size_t startFrame = std::min(frames - 1, static_cast<std::size_t>(std::max(0.0, startSeconds) * m_frequency));
    std::size_t offset = startFrame * static_cast<std::size_t>(m_bytesPerFrame);

    Voice voice;
    voice.sound = sound;
    voice.chunk = ChunkOwner(m_mix->QuickLoadRaw(sound->bytes.data() + offset, static_cast<Uint32>(sound->bytes.size() - offset)),
                             ChunkDeleter{m_mix->FreeChunk});
    // The mixer can only repeat a whole chunk. A 3 s loop started at 2 s therefore plays its last
    // second from one chunk, and this second chunk holds the full clip for Update to start.
    if (loop && offset > 0) {
        voice.loopChunk = ChunkOwner(m_mix->QuickLoadRaw(sound->bytes.data(), static_cast<Uint32>(sound->bytes.size())),
                                     ChunkDeleter{m_mix->FreeChunk});
    }
    if (!voice.chunk) return 0;
    int loops = loop && offset == 0 ? -1 : 0;
    voice.channel = PlayOnFreeChannel(voice.chunk.get(), loops);
    if (voice.channel < 0) return 0;
    // A channel keeps the volume of its previous voice, so it is set for each new one.
    m_mix->Volume(voice.channel, MixerVolume(volume));

    VoiceId id = m_nextVoice++;
    // Takes the channel over from a finished voice, whose entry stays in m_voices until Stop.
    m_channelOwners[voice.channel] = id;
    m_voices.emplace(id, std::move(voice));
    return id;
}

AudioDevice::VoiceId MixerAudioDevice::StartStream(const std::filesystem::path& file, double startSeconds, bool loop,
                                                   float volume) {
    std::unique_ptr<SoundStream> stream;
    try {
        stream = SoundStream::Open(file, startSeconds, loop);
    } catch (const ContentError& error) {
        Log::ErrorFormat(kStreamFailedFormat, error.what());
        // Voice 0 leaves the source playing silently on the clock.
        return 0;
    }
    VoiceId id = m_nextVoice++;
    return m_streams->Add(id, std::move(stream), volume) ? id : 0;
}

void MixerAudioDevice::MixStreams(void* mixer, unsigned char* out, int bytes) {
    static_cast<StreamMixer*>(mixer)->Mix(out, bytes);
}

MixerAudioDevice::Voice* MixerAudioDevice::Find(VoiceId voice) {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

const MixerAudioDevice::Voice* MixerAudioDevice::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

// If voice 5 ends on channel 2 and voice 8 is then given that channel, the owner is 8, and calls
// for voice 5 leave it alone.
bool MixerAudioDevice::OwnsChannel(VoiceId id, const Voice& voice) const {
    auto owner = m_channelOwners.find(voice.channel);
    return owner != m_channelOwners.end() && owner->second == id;
}

void MixerAudioDevice::Stop(VoiceId id) {
    if (m_streams->Has(id)) {
        m_streams->Remove(id);
        return;
    }
    Voice* voice = Find(id);
    if (voice == nullptr) return;
    // A finished voice's channel may already play another voice: halt only our own.
    if (OwnsChannel(id, *voice)) {
        m_mix->HaltChannel(voice->channel);
        m_channelOwners.erase(voice->channel);
    }
    // Comes after the halt, because erasing the voice frees the chunk and perhaps the bytes the
    // mixer was reading.
    m_voices.erase(id);
}

void MixerAudioDevice::Pause(VoiceId id) {
    if (m_streams->Has(id)) {
        m_streams->SetPaused(id, true);
        return;
    }
    Voice* voice = Find(id);
    if (voice == nullptr || voice->paused) return;
    // Set even if the channel is no longer ours; it also stops Update from starting the loop chunk
    // during a pause.
    voice->paused = true;
    if (OwnsChannel(id, *voice)) m_mix->Pause(voice->channel);
}

void MixerAudioDevice::Resume(VoiceId id) {
    if (m_streams->Has(id)) {
        m_streams->SetPaused(id, false);
        return;
    }
    Voice* voice = Find(id);
    if (voice == nullptr || !voice->paused) return;
    voice->paused = false;
    if (OwnsChannel(id, *voice)) m_mix->Resume(voice->channel);
}

void MixerAudioDevice::SetVolume(VoiceId id, float volume) {
    if (m_streams->Has(id)) {
        m_streams->SetVolume(id, volume);
        return;
    }
    Voice* voice = Find(id);
    if (voice != nullptr && OwnsChannel(id, *voice)) m_mix->Volume(voice->channel, MixerVolume(volume));
}

bool MixerAudioDevice::IsSounding(VoiceId id) const {
    if (m_streams->Has(id)) return m_streams->IsSounding(id);
    const Voice* voice = Find(id);
    // SDL_mixer counts a paused channel as playing, so the flag is tested as well.
    return voice != nullptr && OwnsChannel(id, *voice) && m_mix->Playing(voice->channel) != 0 && !voice->paused;
}

void MixerAudioDevice::Update() {
    for (const std::string& failure : m_streams->TakeFailures()) Log::ErrorFormat(kStreamFailedFormat, failure);
    // A loop that started past its beginning plays its tail once, then the whole clip looped.
    for (auto& [id, voice] : m_voices) {
        if (!voice.loopChunk || voice.paused || !OwnsChannel(id, voice)) continue;
        // Nonzero while the tail is still playing.
        if (m_mix->Playing(voice.channel) != 0) continue;
        m_mix->PlayChannelTimed(voice.channel, voice.loopChunk.get(), -1, -1);
        // Frees the finished tail only after the new chunk has started, and leaves loopChunk empty
        // so later updates skip this voice.
        voice.chunk = std::move(voice.loopChunk);
    }
}

}  // namespace engine
