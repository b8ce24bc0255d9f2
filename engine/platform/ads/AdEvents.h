#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/EventList.h"
#include "engine/platform/ads/AdTypes.h"

namespace engine {

// The callback lists of the ad agent. Handlers stay for the rest of the run and are called on
// the main thread, in the callback phase of a frame, each time the agent reports the event.
struct AdEvents {
    CallbackList onRewardedVideoAdOpened;
    EventList<AdPlacement> onRewardedVideoAdClicked;
    CallbackList onRewardedVideoAdClosed;
    EventList<bool> onRewardedVideoAvailabilityChanged;
    CallbackList onRewardedVideoAdStarted;
    CallbackList onRewardedVideoAdEnded;
    EventList<AdPlacement> onRewardedVideoAdRewarded;
    EventList<AdError> onRewardedVideoAdShowFailed;

    CallbackList onInterstitialAdReady;
    CallbackList onInterstitialAdOpened;
    CallbackList onInterstitialAdClicked;
    CallbackList onInterstitialAdClosed;
    CallbackList onInterstitialAdShowSucceeded;
    EventList<AdError> onInterstitialAdLoadFailed;
    EventList<AdError> onInterstitialAdShowFailed;
};

}  // namespace engine
