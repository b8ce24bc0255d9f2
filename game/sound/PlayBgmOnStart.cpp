/*
 * Compares the music source's state and clip name with m_clipName, and calls PlayBgm, which would
 * restart the same track, only when they do not match.
 */
#include "game/sound/PlayBgmOnStart.h"

#include "engine/audio/AudioSource.h"
#include "game/sound/AudioManager.h"

namespace game {

void PlayBgmOnStart::OnBeforeFirstFrame() {
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    engine::AudioSource* source = audio->BgmAudioSource();
    bool alreadyPlaying = source != nullptr && source->IsPlaying() && source->Clip() && source->Clip()->Name() == m_clipName;
    if (!alreadyPlaying) audio->PlayBgm(m_clipName, true, 0.0f, m_volume);
}

}  // namespace game
