#pragma once

#include "engine/engine/EngineSystem.h"
#include "engine/platform/ads/AdEvents.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/platform/ads/AdScript.h"
#include "engine/platform/ads/AdTypes.h"
#include "engine/platform/SdkCallRecord.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The stand-in ad-mediation SDK: one shared agent per run, reached through Shared(). It keeps
// the contract a device's SDK offers the game and serves test ads of its own, scripted by the
// "adAgent" settings (see AdScript); it sends nothing anywhere.
//
// Every call returns at once; what it leads to is queued and delivered through Events() in the
// callback phase of a frame (the next frame's for calls made during a frame). A rewarded video:
// opened and started, then the countdown; when it has run out, ended and (in the order the
// script names) rewarded, and the close button takes taps; a tap on it gives closed. An
// interstitial: opened and show succeeded, the countdown, then a tap on the close button gives closed. Each show
// counts towards its placement's limit. Failures come as show failed / load failed with an
// AdError; nothing is retried. Every call is written to the log as "AdAgent: ..." and kept in
// Calls() for tests and traces.
class AdAgent : public EngineSystem {
public:
    static constexpr const char* kSettingsSection = "adAgent";
    static constexpr int kErrorNotInitialised = 508;
    static constexpr int kErrorNoAdLoaded = 509;
    static constexpr int kErrorScriptedFailure = 520;
    static constexpr int kErrorNoNetwork = 606;

    explicit AdAgent(Engine& engine);

    // The running engine's agent.
    static AdAgent& Shared();

    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits);
    // Logs a short report of the set-up: the app key, the ad units, the placement limits.
    void ValidateIntegration();
    // While on, a change of the device's reachability changes the rewarded video's availability.
    void ShouldTrackNetworkState(bool track);
    // While paused, the countdown of a shown ad stands still.
    void OnApplicationPause(bool paused);

    bool IsRewardedVideoAvailable() const;
    bool IsRewardedVideoPlacementCapped(const std::string& placementName) const;
    bool IsInterstitialPlacementCapped(const std::string& placementName) const;
    bool IsInterstitialReady() const { return m_interstitialReady; }
    void LoadInterstitial();
    void ShowRewardedVideo(const std::string& placementName);
    void ShowInterstitial(const std::string& placementName);
    // A loaded banner shows until hidden.
    void LoadBanner(BannerSize size, BannerPosition position);
    void DisplayBanner();
    void HideBanner();

    AdEvents& Events() { return m_events; }

    // Tests and tools.
    AdScript& Script() { return m_script; }
    const std::vector<std::string>& Calls() const { return m_calls.Calls(); }
    bool IsInitialised() const { return m_initialised; }
    bool IsPaused() const { return m_paused; }
    bool IsShowingAd() const { return m_showing != Showing::Nothing; }
    int DisplayCount(const std::string& placementName) const;
    // The banner's height in canvas units while it is shown, else 0: the HUD keeps clear of it.
    float BannerHeightShown() const;
    AdOverlay& Overlay() { return m_overlay; }

    void OnPlatformCallbacks(Engine& engine) override;

private:
    enum class Showing { Nothing, RewardedVideo, Interstitial };

    void Record(std::string call) { m_calls.Record(std::move(call)); }
    void Queue(std::function<void()> event) { m_queue.push_back(std::move(event)); }
    bool IsCapped(const std::string& placementName) const;
    // A show that cannot happen: the reason, or an error with code 0 when it can.
    AdError ShowRefusal(Showing kind) const;
    void OpenAd(Showing kind, const std::string& placementName);
    void RunCountdown(Engine& engine);
    void FinishCountdown();
    void OnCloseTapped();
    void TrackNetwork(Engine& engine);

    Engine& m_engine;
    AdScript m_script;
    AdEvents m_events;
    AdOverlay m_overlay;
    std::vector<std::function<void()>> m_queue;
    SdkCallRecord m_calls{"AdAgent"};
    std::map<std::string, int> m_displays;
    std::string m_appKey;
    std::vector<AdUnit> m_adUnits;
    bool m_initialised = false;
    bool m_trackNetwork = false;
    bool m_networkUp = true;
    bool m_paused = false;
    bool m_interstitialReady = false;
    bool m_bannerLoaded = false;
    Showing m_showing = Showing::Nothing;
    AdPlacement m_placement;
    float m_countdownLeftSeconds = 0.0f;
    bool m_earned = false;
};

}  // namespace engine
