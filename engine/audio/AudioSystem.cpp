#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <chrono>

namespace engine {

namespace {

AudioSystem::OpenedDevice OpenMixerDevice() {
    AudioSystem::OpenedDevice opened;
    opened.device = MixerAudioDevice::Open(opened.error);
    return opened;
}

bool IsReady(const std::future<AudioSystem::OpenedDevice>& opening) {
    return opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

AudioSystem::AudioSystem(bool headless) : AudioSystem(headless, headless ? DeviceOpener() : OpenMixerDevice) {}

AudioSystem::AudioSystem(bool headless, DeviceOpener opener)
    : m_decodeOnWorker(!headless),
      m_decoder([](const SoundClip& clip) { return clip.DecodeSource(); }),
      m_device(std::make_unique<SilentAudioDevice>()),
      m_opener(headless ? DeviceOpener() : std::move(opener)) {}

AudioSystem::~AudioSystem() {
    for (Voice& voice : m_voices) StopVoice(voice);
    for (PendingLoad& load : m_loads) {
        if (load.result.valid()) load.result.wait();
    }
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (Voice& voice : m_voices) StopVoice(voice);
    m_device = std::move(device);
}

void AudioSystem::SetDeviceWhenOpen(std::future<OpenedDevice> opening) { m_opening = std::move(opening); }

void AudioSystem::StartOpeningDevice() {
    if (!m_opener) return;
    // The platform has started SDL's video and events already, and nothing else starts an SDL
    // subsystem during the first frames, so the worker's audio start-up does not race one.
    DeviceOpener opener = std::move(m_opener);
    m_opener = nullptr;
    SetDeviceWhenOpen(std::async(std::launch::async, std::move(opener)));
}

void AudioSystem::TakeOpenedDevice() {
    if (!m_opening.valid() || !IsReady(m_opening)) return;
    OpenedDevice opened = m_opening.get();
    if (opened.device) SetDevice(std::move(opened.device));
    else Log::WarningFormat(kNoDeviceFormat, opened.error);
}

void AudioSystem::Track(AudioSource& source) { m_voices.push_back(Voice{Handle<AudioSource>(&source)}); }

void AudioSystem::QueueLoad(std::shared_ptr<SoundClip> clip) {
    PendingLoad load;
    load.serial = clip->LoadSerial();
    if (m_decodeOnWorker) {
        load.result = std::async(std::launch::async, [clip, decoder = m_decoder] {
            return std::make_shared<const PcmSamples>(decoder(*clip));
        });
    }
    load.clip = std::move(clip);
    m_loads.push_back(std::move(load));
}

void AudioSystem::OnInput(Engine&) { FinishLoads(); }

void AudioSystem::FinishLoads() {
    std::erase_if(m_loads, [this](PendingLoad& load) { return FinishLoad(load); });
}

bool AudioSystem::FinishLoad(PendingLoad& load) {
    const bool onWorker = load.result.valid();
    if (onWorker && load.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    if (load.serial != load.clip->LoadSerial()) return true;  // abandoned by an unload: nothing to decode or finish
    try {
        auto data = onWorker ? load.result.get() : std::make_shared<const PcmSamples>(m_decoder(*load.clip));
        load.clip->FinishLoad(load.serial, std::move(data));
    } catch (const ContentError& error) {
        load.clip->FailLoad(load.serial, error.what());
    }
    return true;
}

void AudioSystem::OnEndFrame(Engine& engine) {
    TakeOpenedDevice();
    // Not before a frame has been shown: the window's opening loads the GL driver, and the
    // device's would hold the dynamic loader's lock it needs.
    if (engine.GetPlatform().HasScreen()) StartOpeningDevice();
    // A paused application falls silent on every voice and picks up where it was: its clock is
    // stopped too, so the sources' positions still match the sound.
    const bool appPaused = engine.App().IsPaused() && !engine.App().RunInBackground();
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        AudioSource* source = it->source.Get();
        if (source == nullptr) {
            StopVoice(*it);
            it = m_voices.erase(it);
            continue;
        }
        SyncVoice(*it, *source, appPaused);
        ++it;
    }
    m_device->Update();
}

void AudioSystem::SyncVoice(Voice& voice, AudioSource& source, bool appPaused) {
    AudioSource::Playback playback = source.CurrentPlayback();
    if (playback == AudioSource::Playback::Stopped) {
        StopVoice(voice);
        return;
    }
    // A source that plays has a clip: SetClip stops it, and Play without one does nothing.
    const bool loadEnded = voice.waitingForData && source.Clip()->State() != SoundClip::LoadState::Loading;
    if (!voice.started || voice.playSerial != source.PlaySerial() || loadEnded) StartVoice(voice, source);
    bool paused = appPaused || playback == AudioSource::Playback::Paused;
    if (paused != voice.paused) {
        if (paused) m_device->Pause(voice.id);
        else m_device->Resume(voice.id);
        voice.paused = paused;
    }
    if (voice.volume != source.Volume()) {
        m_device->SetVolume(voice.id, source.Volume());
        voice.volume = source.Volume();
    }
}

void AudioSystem::StartVoice(Voice& voice, AudioSource& source) {
    StopVoice(voice);
    const AssetRef<SoundClip>& clip = source.Clip();
    const bool loaded = clip && clip->State() == SoundClip::LoadState::Loaded;
    // A clip without loaded data plays silently; its playing state still follows the clock.
    if (loaded && clip->IsStreamed()) {
        voice.id = m_device->StartStream(clip->File(), source.Time(), source.Loop(), source.Volume());
    } else if (loaded && clip->Data()) {
        voice.id = m_device->Start(clip->Data(), source.Time(), source.Loop(), source.Volume());
    }
    voice.waitingForData = clip && clip->State() == SoundClip::LoadState::Loading;
    voice.started = true;
    voice.playSerial = source.PlaySerial();
    voice.paused = false;
    voice.volume = source.Volume();
}

void AudioSystem::StopVoice(Voice& voice) {
    if (voice.started && voice.id != 0) m_device->Stop(voice.id);
    voice.id = 0;
    voice.started = false;
    voice.paused = false;
    voice.waitingForData = false;
}

}  // namespace engine
