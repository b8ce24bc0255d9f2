#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/tasks/FrameTask.h"
#include "game/framework/SingletonComponent.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace game {

// Plays background music on one source and sound effects on a small pool of sources,
// choosing clips by exact name from the lists filled from the resource folders "BGM" and
// "SE" before its first frame. Unknown names are ignored without a message.
class AudioManager : public SingletonComponent<AudioManager> {
public:
    using ClipRef = engine::AssetRef<engine::SoundClip>;

    static constexpr const char* kBgmFolder = "BGM";
    static constexpr const char* kSeFolder = "SE";
    static constexpr const char* kNoAvailableSourceWarning = "no available audioSource exists.";
    static constexpr const char* kNoPlayingSourceWarning = "no playing audioSource exists.";
    // A clip the game's own flow names that its folder does not hold; warned once per name, and
    // the game plays on.
    static constexpr const char* kMissingClipFormat = "sound clip '{0}/{1}' is not found; playing on without it";

    static void Describe(engine::ComponentDescriptor<AudioManager>& descriptor);

    // Plays the named BGM clip from startTime seconds at volume 0..1, replacing what plays
    // (the same clip restarts). An unknown name leaves the current BGM playing.
    void PlayBgm(const std::string& clipName, bool isLoop, float startTime, float volume);
    void PauseBgm();
    void UnPauseBgm();
    // Stops the BGM source and clears its clip.
    void StopBgm();
    // Adds the clip unless the list already holds it, and starts loading its audio data.
    void AddBgmClip(const ClipRef& clip);
    // Unloads and removes the first clip of that name; a source playing it goes on.
    void RemoveBgmClip(const std::string& clipName);

    // Plays the named SE on the first pool source that is not playing. With every source
    // busy the request is dropped, with the warning "no available audioSource exists." at a
    // time scale of 1 or lower and silently above it.
    void PlaySe(const std::string& clipName, bool isLoop, float volume);
    // PlaySe, once, for a clip the game's own code names (content may name none, or one left
    // out): a missing one is warned about once per name (kMissingClipFormat).
    void PlayGameSe(const std::string& clipName, float volume);
    // Stops the first pool source holding a clip of that name (also one that has ended) and
    // clears its clip; the warning "no playing audioSource exists." when none holds it.
    void StopSe(const std::string& clipName);
    void StopAllSe();
    void AddSeClip(const ClipRef& clip);
    void RemoveSeClip(const std::string& clipName);

    // Playback position of the BGM source in seconds.
    float GetBgmTime() const;

    // Ends once the BGM source does not play (a pause ends it too; a loop never does).
    engine::FrameTask WaitBgmFinish() const;
    // Ends once the clip's audio data is loaded.
    static engine::FrameTask WaitClipLoaded(ClipRef clip);
    // Ends once every clip of the list is loaded (an empty list at the first test).
    static engine::FrameTask WaitAllClipLoaded(std::vector<ClipRef> clipList);

    void OnBeforeFirstFrame() override;

    // For tests and tools.
    engine::AudioSource* BgmAudioSource() const { return _bgmAudioSource.Get(); }
    const std::vector<ClipRef>& BgmClips() const { return _bgmClipList; }
    const std::vector<ClipRef>& SeClips() const { return _seClipList; }
    const std::vector<engine::Handle<engine::AudioSource>>& SeAudioSources() const { return _seAudioSourceList; }

private:
    static ClipRef FindClip(const std::vector<ClipRef>& list, const std::string& clipName);
    static void AddClip(std::vector<ClipRef>& list, const ClipRef& clip);
    static void RemoveClip(std::vector<ClipRef>& list, const std::string& clipName);
    static engine::FrameTask WaitForCondition(std::function<bool()> condition);
    void CreateSePool();
    engine::AudioSource* FindFreeSeSource() const;

    engine::Handle<engine::AudioSource> _bgmAudioSource;
    int _seAudioSourceCount = 1;
    engine::Handle<engine::SceneObject> _seAudioSourceObject;
    std::vector<ClipRef> _bgmClipList;
    std::vector<ClipRef> _seClipList;
    std::vector<engine::Handle<engine::AudioSource>> _seAudioSourceList;
    std::set<std::string> m_missingClips;  // names already warned about
};

}  // namespace game
