/*
 * Connects the ad agent's interstitial callbacks to this component and keeps AdManager's playing
 * flag in step with them. Show raises the flag and passes the placement to the agent; the closed,
 * load-failed and show-failed handlers lower it, while the other handlers only log. Initialize has
 * to run before Show, otherwise no callback reaches this controller to lower the flag.
 */
#include "game/ads/InterstitialController.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdAgent.h"
#include "game/ads/AdManager.h"

namespace game {

namespace {

// Without an AdManager instance the change is dropped.
void SetPlaying(bool playing) {
    if (AdManager* ads = AdManager::Instance()) ads->SetIsPlayingVideo(playing);
}

}  // namespace

void InterstitialController::Initialize() {
    engine::AdEvents& events = engine::AdAgent::Shared().Events();
    // The callbacks capture a handle instead of this, because a subscription can outlast the
    // component. Each callback looks the controller up again and does nothing once it is gone.
    engine::Handle<InterstitialController> self(this);
    events.onInterstitialAdOpened.Add([self] {
        if (auto* c = self.Get()) c->OnInterstitialAdOpenedEvent();
    });
    events.onInterstitialAdClicked.Add([self] {
        if (auto* c = self.Get()) c->OnInterstitialAdClickedEvent();
    });
    events.onInterstitialAdClosed.Add([self] {
        if (auto* c = self.Get()) c->OnInterstitialAdClosedEvent();
    });
    events.onInterstitialAdShowSucceeded.Add([self] {
        if (auto* c = self.Get()) c->OnInterstitialAdShowSucceededEvent();
    });
    events.onInterstitialAdLoadFailed.Add([self](const engine::AdError& error) {
        if (auto* c = self.Get()) c->OnInterstitialAdLoadFailedEvent(error);
    });
    events.onInterstitialAdShowFailed.Add([self](const engine::AdError& error) {
        if (auto* c = self.Get()) c->OnInterstitialAdShowFailedEvent(error);
    });
}

void InterstitialController::Show(const std::string& placementName) {
    // Raised before the agent is called, so a failure reported during the call lowers the flag
    // afterwards; in the reverse order the flag would stay true with no ad on screen.
    SetPlaying(true);
    engine::AdAgent::Shared().ShowInterstitial(placementName);
}

void InterstitialController::OnInterstitialAdOpenedEvent() { engine::Log::Info(kOpenedLog); }

void InterstitialController::OnInterstitialAdClickedEvent() { engine::Log::Info(kClickedLog); }

void InterstitialController::OnInterstitialAdClosedEvent() {
    engine::Log::Info(kClosedLog);
    SetPlaying(false);
}

void InterstitialController::OnInterstitialAdShowSucceededEvent() { engine::Log::Info(kShowSucceededLog); }

void InterstitialController::OnInterstitialAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Error(error.ToString());
    SetPlaying(false);
}

void InterstitialController::OnInterstitialAdShowFailedEvent(const engine::AdError& error) {
    engine::Log::Error(error.ToString());
    SetPlaying(false);
}

}  // namespace game
