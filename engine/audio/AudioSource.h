#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

// Plays one sound clip. Whether it plays and where it is follow the game's unscaled clock
// (sound runs in real time whatever the time scale), so the logic is the same with a real
// device and with the silent backend of a headless run; the audio system only makes the
// device follow. A source plays from Play until its clip ends (never while looping) or it
// is stopped; a paused source does not count as playing. After its clip has ended it keeps
// the clip. Any number of sources may play at once.
class AudioSource : public Component {
public:
    enum class Playback { Stopped, Playing, Paused };

    static void Describe(ComponentDescriptor<AudioSource>& descriptor);

    const AssetRef<SoundClip>& Clip() const { return m_clip; }
    // Replacing the clip (or clearing it with nullptr) stops the source.
    void SetClip(AssetRef<SoundClip> clip);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    // Linear gain 0..1; values outside are clamped.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    // Plays by itself whenever it is activated (default true).
    bool PlayOnActivate() const { return m_playOnActivate; }
    void SetPlayOnActivate(bool play) { m_playOnActivate = play; }

    // Playback position in seconds: where it plays or is paused, or where the next Play
    // starts. Setting it clamps to the clip's length.
    double Time() const;
    void SetTime(double seconds);

    // Starts the clip from the position set while stopped (else from 0), restarting it if
    // it already plays. Without a clip nothing happens.
    void Play();
    // Holds the position; a paused source does not count as playing.
    void Pause();
    // Goes on from the held position; nothing unless paused.
    void UnPause();
    // Ends playback and rewinds; the clip stays.
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    // Audio system side: the playback state now, and a number that changes at every Play.
    Playback CurrentPlayback() const;
    std::uint64_t PlaySerial() const { return m_playSerial; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    static double Now();
    // A clip that has played to its end leaves the source stopped.
    void SettleEnd() const;
    double ElapsedPosition() const;
    void Anchor(double position);

    AssetRef<SoundClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_playOnActivate = true;

    mutable Playback m_playback = Playback::Stopped;
    mutable double m_startPosition = 0.0;  // seconds; where the next Play starts
    double m_anchorPosition = 0.0;         // seconds into the clip at m_anchorClock (or while paused)
    double m_anchorClock = 0.0;            // unscaled game clock seconds
    std::uint64_t m_playSerial = 0;
    bool m_tracked = false;                // known to the audio system
};

}  // namespace engine
