/*
 * Turns a clip name into playback by searching one of two lists, music or effects. Music goes to
 * the single configured source, effects to the first idle source of a pool added to
 * _seAudioSourceObject. OnBeforeFirstFrame builds the pool and fills both lists, so an earlier
 * play request finds no clip unless one was added by hand. Sources are kept as handles and read
 * again at each use, so one that is gone is skipped.
 */
#include "game/sound/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <algorithm>

namespace game {

using engine::AudioSource;
using engine::FrameTask;
using engine::Handle;
using engine::SoundClip;

void AudioManager::Describe(engine::ComponentDescriptor<AudioManager>& descriptor) {
    descriptor.Field("_bgmAudioSource", &AudioManager::_bgmAudioSource)
        .Field("_seAudioSourceCount", &AudioManager::_seAudioSourceCount)
        .Field("_seAudioSourceObject", &AudioManager::_seAudioSourceObject);
}

void AudioManager::OnBeforeFirstFrame() {
    CreateSePool();
    engine::ResourceFolder& resources = engine::Engine::Current().Resources();
    // Folder clips are appended directly, without AddClip's duplicate test or its LoadAudioData
    // call.
    for (ClipRef& clip : resources.LoadAll<SoundClip>(kBgmFolder)) _bgmClipList.push_back(std::move(clip));
    for (ClipRef& clip : resources.LoadAll<SoundClip>(kSeFolder)) _seClipList.push_back(std::move(clip));
}

void AudioManager::CreateSePool() {
    engine::SceneObject* owner = _seAudioSourceObject.Get();
    if (owner == nullptr) {
        // A count of 0 makes a missing owner an accepted setup, so nothing is logged. From 1
        // upwards it is an error, and the pool stays empty.
        if (_seAudioSourceCount >= 1) engine::Log::ErrorFormat("{0} is not found", "_seAudioSourceObject");
        return;
    }
    for (int i = 0; i < _seAudioSourceCount; ++i) {
        auto* source = owner->AddComponent<AudioSource>();
        source->SetPlayOnActivate(false);
        _seAudioSourceList.emplace_back(source);
    }
}

// The first exact match wins and null means no match. Entries are dereferenced untested, which
// relies on AddClip turning null clips away.
AudioManager::ClipRef AudioManager::FindClip(const std::vector<ClipRef>& list, const std::string& clipName) {
    auto found = std::find_if(list.begin(), list.end(), [&](const ClipRef& clip) { return clip->Name() == clipName; });
    return found == list.end() ? nullptr : *found;
}

void AudioManager::AddClip(std::vector<ClipRef>& list, const ClipRef& clip) {
    // Duplicates are judged by comparing references, not names. Two different clips may therefore
    // share a name, and FindClip then returns the earlier one.
    if (!clip || std::find(list.begin(), list.end(), clip) != list.end()) return;
    list.push_back(clip);
    clip->LoadAudioData();
}

void AudioManager::RemoveClip(std::vector<ClipRef>& list, const std::string& clipName) {
    auto found = std::find_if(list.begin(), list.end(), [&](const ClipRef& clip) { return clip->Name() == clipName; });
    if (found == list.end()) return;
    (*found)->UnloadAudioData();
    // Erased last, because the unload still needs the iterator. A second clip of the same name
    // stays and is what FindClip returns from then on.
    list.erase(found);
}

void AudioManager::PlayBgm(const std::string& clipName, bool isLoop, float startTime, float volume) {
    ClipRef clip = FindClip(_bgmClipList, clipName);
    AudioSource* source = _bgmAudioSource.Get();
    // Both tests come before StopBgm, so a request that cannot be met does not silence the current
    // music.
    if (!clip || source == nullptr) return;
    // StopBgm also clears the clip, so the settings below go to a stopped, empty source even when
    // the same clip is requested again.
    StopBgm();
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetTime(startTime);
    source->SetVolume(volume);
    source->Play();
}

void AudioManager::PauseBgm() {
    if (AudioSource* source = _bgmAudioSource.Get()) source->Pause();
}

void AudioManager::UnPauseBgm() {
    if (AudioSource* source = _bgmAudioSource.Get()) source->UnPause();
}

void AudioManager::StopBgm() {
    AudioSource* source = _bgmAudioSource.Get();
    if (source == nullptr) return;
    source->Stop();
    source->SetClip(nullptr);
}

void AudioManager::AddBgmClip(const ClipRef& clip) { AddClip(_bgmClipList, clip); }

void AudioManager::RemoveBgmClip(const std::string& clipName) { RemoveClip(_bgmClipList, clipName); }

// Scans in pool order, so the early sources are reused first. A source whose effect has ended
// still holds its clip but counts as free.
AudioSource* AudioManager::FindFreeSeSource() const {
    for (const Handle<AudioSource>& handle : _seAudioSourceList) {
        AudioSource* source = handle.Get();
        if (source != nullptr && !source->IsPlaying()) return source;
    }
    return nullptr;
}

void AudioManager::PlaySe(const std::string& clipName, bool isLoop, float volume) {
    ClipRef clip = FindClip(_seClipList, clipName);
    if (!clip) return;
    AudioSource* source = FindFreeSeSource();
    if (source == nullptr) {
        // A developer speed-up floods the pool; only normal speed deserves the warning.
        if (engine::Engine::Current().Clock().TimeScale() <= 1.0f) engine::Log::Warning(kNoAvailableSourceWarning);
        return;
    }
    // A pool source keeps the settings of its previous effect, so loop, clip and volume are all
    // set again for each request.
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
}

void AudioManager::PlayGameSe(const std::string& clipName, float volume) {
    // insert(...).second is true only for a name not yet in the set: the first miss of "hit" logs,
    // the second does not. A clip that is found never enters the set, because && stops before the
    // insert.
    if (!FindClip(_seClipList, clipName) && m_missingClips.insert(clipName).second) {
        engine::Log::WarningFormat(kMissingClipFormat, kSeFolder, clipName);
    }
    PlaySe(clipName, false, volume);
}

void AudioManager::StopSe(const std::string& clipName) {
    for (const Handle<AudioSource>& handle : _seAudioSourceList) {
        AudioSource* source = handle.Get();
        // One call frees at most one source. With the clip on sources 0 and 2, the first call
        // clears 0 and the next reaches 2, since 0 no longer holds a clip by then.
        if (source == nullptr || !source->Clip() || source->Clip()->Name() != clipName) continue;
        source->Stop();
        source->SetClip(nullptr);
        return;
    }
    engine::Log::Warning(kNoPlayingSourceWarning);
}

void AudioManager::StopAllSe() {
    for (const Handle<AudioSource>& handle : _seAudioSourceList) {
        AudioSource* source = handle.Get();
        if (source == nullptr) continue;
        source->Stop();
        source->SetClip(nullptr);
    }
}

void AudioManager::AddSeClip(const ClipRef& clip) { AddClip(_seClipList, clip); }

void AudioManager::RemoveSeClip(const std::string& clipName) { RemoveClip(_seClipList, clipName); }

// A missing source also gives 0, so the result alone does not tell it from a track at its
// beginning.
float AudioManager::GetBgmTime() const {
    AudioSource* source = _bgmAudioSource.Get();
    return source != nullptr ? static_cast<float>(source->Time()) : 0.0f;
}

FrameTask AudioManager::WaitBgmFinish() const {
    // The handle is copied to a local because using the member in the lambda would capture this
    // and tie the wait to the manager's lifetime. A source that is gone ends the wait too.
    Handle<AudioSource> source = _bgmAudioSource;
    return WaitForCondition([source] { return source.Get() == nullptr || !source->IsPlaying(); });
}

// Starts no loading itself; AddClip is one place that does. A null clip counts as loaded, so it
// cannot hold up the wait.
FrameTask AudioManager::WaitClipLoaded(ClipRef clip) {
    return WaitForCondition([clip] { return !clip || clip->State() == SoundClip::LoadState::Loaded; });
}

FrameTask AudioManager::WaitAllClipLoaded(std::vector<ClipRef> clipList) {
    // The list moves into the condition, which keeps the clip references for as long as the wait
    // runs.
    return WaitForCondition([clips = std::move(clipList)] {
        return std::all_of(clips.begin(), clips.end(),
                           [](const ClipRef& clip) { return !clip || clip->State() == SoundClip::LoadState::Loaded; });
    });
}

// One wait, re-tested once per frame. Static and given only values: the waiting task may
// outlive the manager.
FrameTask AudioManager::WaitForCondition(std::function<bool()> condition) {
    co_await engine::WaitUntil(condition);
}

}  // namespace game
