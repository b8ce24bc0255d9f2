/*
 * Derives playback from the clock instead of counting it up: while playing, the position is the
 * anchor position plus the clock time since the anchor. Starting, seeking and resuming set a new
 * anchor. A raised play serial makes the audio system restart its voice. The end of a clip is
 * noticed only when the state is asked for, so code here reads it through CurrentPlayback.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Describe(ComponentDescriptor<AudioSource>& descriptor) {
    descriptor.Field("clip", &AudioSource::m_clip)
        .Field("loop", &AudioSource::m_loop)
        .Field("playOnActivate", &AudioSource::m_playOnActivate);
    descriptor.Custom("volume", [](AudioSource& source, const Json& json, LoadContext& context) {
        float volume = 1.0f;
        ReadField(json, volume, context);
        source.SetVolume(volume);
    });
}

double AudioSource::Now() { return Engine::Current().Clock().UnscaledTime(); }

void AudioSource::SetClip(AssetRef<SoundClip> clip) {
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == m_loop) return;
    // Keep the audible position when the looping switch changes mid-play.
    if (CurrentPlayback() == Playback::Playing) {
        // Must run before m_loop changes. A 2 s clip looping for 5 s is at 1 s; without the new
        // anchor, switching the loop off would put it at 5 s, past its end.
        Anchor(ElapsedPosition());
        ++m_playSerial;
    }
    m_loop = loop;
}

void AudioSource::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

double AudioSource::ElapsedPosition() const {
    double length = m_clip ? m_clip->LengthSeconds() : 0.0;
    double position = m_anchorPosition + (Now() - m_anchorClock);
    if (m_loop && length > 0.0) return std::fmod(position, length);
    return position;
}

void AudioSource::Anchor(double position) {
    m_anchorPosition = position;
    m_anchorClock = Now();
}

void AudioSource::SettleEnd() const {
    if (m_playback != Playback::Playing) return;
    double length = m_clip ? m_clip->LengthSeconds() : 0.0;
    // A clip of length 0 ends at the first query even when looping, which also keeps fmod from
    // dividing by zero.
    if (m_loop && length > 0.0) return;
    if (m_anchorPosition + (Now() - m_anchorClock) < length) return;
    m_playback = Playback::Stopped;
    m_startPosition = 0.0;
}

AudioSource::Playback AudioSource::CurrentPlayback() const {
    SettleEnd();
    return m_playback;
}

double AudioSource::Time() const {
    switch (CurrentPlayback()) {
        case Playback::Playing: return ElapsedPosition();
        case Playback::Paused: return m_anchorPosition;
        case Playback::Stopped: break;
    }
    return m_startPosition;
}

void AudioSource::SetTime(double seconds) {
    double length = m_clip ? m_clip->LengthSeconds() : 0.0;
    seconds = std::clamp(seconds, 0.0, length);
    switch (CurrentPlayback()) {
        case Playback::Playing: Anchor(seconds); ++m_playSerial; break;
        // The held voice still has the old position, so the new serial makes the system start
        // another there and pause it.
        case Playback::Paused: m_anchorPosition = seconds; ++m_playSerial; break;
        case Playback::Stopped: m_startPosition = seconds; break;
    }
}

void AudioSource::Play() {
    if (!m_clip) return;
    // The start position is 0 unless it was set while stopped, so playing again while playing or
    // paused restarts from the beginning.
    Anchor(m_startPosition);
    m_startPosition = 0.0;
    m_playback = Playback::Playing;
    ++m_playSerial;
    // Track appends without looking for duplicates; the flag keeps a source to one voice.
    if (!m_tracked) {
        if (AudioSystem* system = Engine::Current().System<AudioSystem>()) system->Track(*this);
        m_tracked = true;
    }
}

void AudioSource::Pause() {
    if (CurrentPlayback() != Playback::Playing) return;
    m_anchorPosition = ElapsedPosition();
    m_playback = Playback::Paused;
}

void AudioSource::UnPause() {
    if (CurrentPlayback() != Playback::Paused) return;
    // The serial stays as it is, so the device resumes its voice instead of starting a new one.
    Anchor(m_anchorPosition);
    m_playback = Playback::Playing;
}

void AudioSource::Stop() {
    m_playback = Playback::Stopped;
    m_startPosition = 0.0;
}

bool AudioSource::IsPlaying() const { return CurrentPlayback() == Playback::Playing; }

bool AudioSource::IsPaused() const { return CurrentPlayback() == Playback::Paused; }

void AudioSource::OnActivate() {
    if (m_playOnActivate && m_clip) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

}  // namespace engine
