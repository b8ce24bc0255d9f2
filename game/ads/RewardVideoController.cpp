/*
 * Passes the ad agent's rewarded-video callbacks to this component, which keeps one reward action
 * between the request and the agent's verdict. Show stores the action, raises AdManager's playing
 * flag and asks the agent for the video. A reward report runs the action, while a close or a
 * failed show discards it, and these outcomes lower the flag again. Initialize has to come before
 * Show, since the reward arrives only through the callbacks it adds.
 */
#include "game/ads/RewardVideoController.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdAgent.h"
#include "game/ads/AdManager.h"

namespace game {

namespace {

// With no AdManager instance this does nothing, and the reward handling goes on without the flag.
void SetPlaying(bool playing) {
    if (AdManager* ads = AdManager::Instance()) ads->SetIsPlayingVideo(playing);
}

}  // namespace

void RewardVideoController::Initialize() {
    engine::AdEvents& events = engine::AdAgent::Shared().Events();
    // The agent keeps its handlers for the run; a handle reads empty once this controller is gone.
    engine::Handle<RewardVideoController> self(this);
    events.onRewardedVideoAdOpened.Add([self] {
        if (auto* c = self.Get()) c->OnRewardedVideoAdOpenedEvent();
    });
    events.onRewardedVideoAdClicked.Add([self](const engine::AdPlacement& placement) {
        if (auto* c = self.Get()) c->OnRewardedVideoAdClickedEvent(placement);
    });
    events.onRewardedVideoAdClosed.Add([self] {
        if (auto* c = self.Get()) c->OnRewardedVideoAdClosedEvent();
    });
    events.onRewardedVideoAvailabilityChanged.Add([self](bool available) {
        if (auto* c = self.Get()) c->OnRewardedVideoAvailabilityChangedEvent(available);
    });
    events.onRewardedVideoAdStarted.Add([self] {
        if (auto* c = self.Get()) c->OnRewardedVideoAdStartedEvent();
    });
    events.onRewardedVideoAdEnded.Add([self] {
        if (auto* c = self.Get()) c->OnRewardedVideoAdEndedEvent();
    });
    events.onRewardedVideoAdRewarded.Add([self](const engine::AdPlacement& placement) {
        if (auto* c = self.Get()) c->OnRewardedVideoAdRewardedEvent(placement);
    });
    events.onRewardedVideoAdShowFailed.Add([self](const engine::AdError& error) {
        if (auto* c = self.Get()) c->OnRewardedVideoAdShowFailedEvent(error);
    });
}

void RewardVideoController::Show(const std::string& placementName, std::function<void()> rewardAction) {
    // Stored before the agent is called, so that a callback raised within ShowRewardedVideo finds
    // this reward and not the one from an earlier request.
    _rewardAction = std::move(rewardAction);
    SetPlaying(true);
    engine::AdAgent::Shared().ShowRewardedVideo(placementName);
}

void RewardVideoController::OnRewardedVideoAdClosedEvent() {
    // After a granted reward the action is already empty, so this discards only one that was never
    // granted.
    _rewardAction = nullptr;
    SetPlaying(false);
}

void RewardVideoController::OnRewardedVideoAdStartedEvent() { engine::Log::Info(kStartedLog); }

void RewardVideoController::OnRewardedVideoAdEndedEvent() { engine::Log::Info(kEndedLog); }

void RewardVideoController::OnRewardedVideoAdRewardedEvent(const engine::AdPlacement& placement) {
    engine::Log::Info(kRewardedLog + placement.placementName);
    // The action is empty when a second report follows the first, when the video was already
    // closed, or when Show was given an empty function. Calling an empty std::function would
    // throw, hence the early return.
    if (!_rewardAction) {
        engine::Log::Error(kRewardActionMissing);
        return;
    }
    // Copied first: the reward may start another video, which replaces the held one.
    auto reward = std::move(_rewardAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly;
    // HasRewardAction then reads false while the reward runs.
    _rewardAction = nullptr;
    reward();
    SetPlaying(false);
}

void RewardVideoController::OnRewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    engine::Log::Error(error.ToString());
    _rewardAction = nullptr;
    SetPlaying(false);
}

}  // namespace game
