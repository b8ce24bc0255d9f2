/*
 * Swaps the screen over to a local clip, then swaps it back and pays out. Starting a video stores
 * the reward, freezes the clock, pauses the music and routes the player's output through a render
 * texture to the image. The end of the clip, like a missing player or clip, leads to Finish, which
 * undoes this and then runs the reward. Finish restores the time scale saved at the start, so it
 * belongs after a start.
 */
#include "game/ads/DummyVideoController.h"

#include "engine/engine/Engine.h"
#include "game/framework/SequenceExtensions.h"
#include "game/sound/AudioManager.h"

namespace game {

void DummyVideoController::OnBeforeFirstFrame() {
    if (engine::SceneObject* canvas = _dummyMovieCanvasObject.Get()) canvas->Destroy();
}

void DummyVideoController::ShowDummyRewardVideo(std::function<void()> rewardAction) {
    engine::Engine& engine = engine::Engine::Current();
    _rewardAction = std::move(rewardAction);
    // Read before the clock is set to 0, because Finish restores this value: a game running at 1.5
    // goes to 0 and back to 1.5.
    _currentTimeScale = engine.Clock().TimeScale();
    engine.Clock().SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseBgm();
    _renderTexture = std::make_shared<engine::RenderTexture>(kRenderTextureName, kRenderWidth, kRenderHeight, kRenderDepthBits);
    engine::VideoPlayer* player = _videoPlayer.Get();
    if (engine::RawImage* image = _rawImage.Get()) image->SetTexture(_renderTexture->ColorTexture());
    if (player != nullptr) player->SetTargetTexture(_renderTexture);
    if (engine::SceneObject* canvas = _dummyMovieCanvasObject.Get()) canvas->SetActive(true);
    // A clip already on the player is kept. Finish clears it, so the next video draws a random one
    // from the folder.
    if (player != nullptr && !player->Clip()) {
        auto clips = engine.Resources().LoadAll<engine::VideoClip>(kClipFolder);
        // With no clip to play the video ends at once, and Finish still runs the reward after
        // resuming time and music.
        if (clips.empty()) return Finish();
        player->SetClip(SequenceExtensions::GetRandom(clips));
    }
    if (player == nullptr) return Finish();
    player->Play();
}

void DummyVideoController::OnCompletedDummyVideo(engine::VideoPlayer& videoPlayer) {
    videoPlayer.Stop();
    Finish();
}

void DummyVideoController::Finish() {
    engine::Engine::Current().Clock().SetTimeScale(_currentTimeScale);
    if (AudioManager* audio = AudioManager::Instance()) audio->UnPauseBgm();
    if (_renderTexture) _renderTexture->Release();
    _renderTexture.reset();
    if (engine::RawImage* image = _rawImage.Get()) image->SetTexture(nullptr);
    if (engine::VideoPlayer* player = _videoPlayer.Get()) {
        player->Stop();
        player->SetTargetTexture(nullptr);
        player->SetClip(nullptr);
    }
    if (engine::SceneObject* canvas = _dummyMovieCanvasObject.Get()) canvas->SetActive(false);
    // Copied first: the reward may show another video, which stores a new one.
    auto reward = std::move(_rewardAction);
    _rewardAction = nullptr;
    // Runs last, when time, music and canvas are already restored, so that a video started by the
    // reward is not torn down by the rest of this method.
    if (reward) reward();
}

}  // namespace game
