#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/ads/AdTypes.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

// Shows interstitials through the ad agent; AdManager.IsPlayingVideo stays true from Show until
// the agent reports the ad closed, failed to show or failed to load.
class InterstitialController : public engine::Component {
public:
    static constexpr const char* kOpenedLog = "OnInterstitialAdOpenedEvent";
    static constexpr const char* kClickedLog = "OnInterstitialAdClickedEvent";
    static constexpr const char* kClosedLog = "OnInterstitialAdClosedEvent";
    static constexpr const char* kShowSucceededLog = "OnInterstitialAdShowSucceededEvent";

    static void Describe(engine::ComponentDescriptor<InterstitialController>&) {}

    // Subscribes to the agent's interstitial callbacks. AdManager calls it on every activation
    // and subscriptions are never removed, so a manager activated again hears each event once
    // more per activation.
    void Initialize();
    void Show(const std::string& placementName);

    void OnInterstitialAdOpenedEvent();
    void OnInterstitialAdClickedEvent();
    void OnInterstitialAdClosedEvent();
    void OnInterstitialAdShowSucceededEvent();
    void OnInterstitialAdLoadFailedEvent(const engine::AdError& error);
    void OnInterstitialAdShowFailedEvent(const engine::AdError& error);
};

}  // namespace game
