#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <chrono>

namespace engine {

AudioSystem::AudioSystem(bool headless) : m_headless(headless) {
    if (!headless) {
        std::string error;
        m_device = MixerAudioDevice::Open(error);
        if (!m_device) Log::WarningFormat(kNoDeviceFormat, error);
    }
    if (!m_device) m_device = std::make_unique<SilentAudioDevice>();
}

AudioSystem::~AudioSystem() {
    for (Voice& voice : m_voices) StopVoice(voice);
    for (PendingLoad& load : m_loads) load.result.wait();
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (Voice& voice : m_voices) StopVoice(voice);
    m_device = std::move(device);
}

void AudioSystem::Track(AudioSource& source) { m_voices.push_back(Voice{Handle<AudioSource>(&source)}); }

void AudioSystem::QueueLoad(std::shared_ptr<SoundClip> clip) {
    PendingLoad load;
    load.serial = clip->LoadSerial();
    load.result = std::async(std::launch::async, [clip] { return std::make_shared<const PcmSamples>(clip->DecodeSource()); });
    load.clip = std::move(clip);
    m_loads.push_back(std::move(load));
}

void AudioSystem::OnInput(Engine&) { FinishLoads(); }

void AudioSystem::FinishLoads() {
    for (auto it = m_loads.begin(); it != m_loads.end();) {
        bool ready = m_headless || it->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready) {
            ++it;
            continue;
        }
        try {
            it->clip->FinishLoad(it->serial, it->result.get());
        } catch (const ContentError& error) {
            it->clip->FailLoad(it->serial, error.what());
        }
        it = m_loads.erase(it);
    }
}

void AudioSystem::OnEndFrame(Engine& engine) {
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
    if (!voice.started || voice.playSerial != source.PlaySerial()) StartVoice(voice, source);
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
    // A clip without loaded data plays silently; its playing state still follows the clock.
    voice.id = clip && clip->Data() ? m_device->Start(clip->Data(), source.Time(), source.Loop(), source.Volume()) : 0;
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
}

}  // namespace engine
