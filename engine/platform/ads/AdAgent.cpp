/*
 * Simulates an ad network in-process. Calls from the game update state at once and put their
 * events in m_queue, which OnPlatformCallbacks drains once per call, after it has looked at the
 * network and advanced the countdown. A show passes ShowRefusal, then OpenAd raises the overlay,
 * RunCountdown ticks until FinishCountdown unlocks the close button, and the overlay's tap comes
 * back through OnCloseTapped. m_showing ties these steps together: it admits one ad at a time and
 * tells the later steps which kind is on screen.
 */
#include "engine/platform/ads/AdAgent.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace {

// Indexed by the numeric value of BannerSize, so the order must match the enum and Smart must not
// be looked up here.
constexpr float kBannerHeights[] = {50.0f, 90.0f};  // Banner, Large; Smart uses the script's

std::string UnitList(const std::vector<AdUnit>& units) {
    std::string list;
    for (AdUnit unit : units) list += (list.empty() ? "" : ", ") + std::string(EnumName(unit));
    return list;
}

}  // namespace

// The forced reachability is set here so that Init, which samples the network, already sees it.
// The tap handler captures this, so the agent must stay at one address.
AdAgent::AdAgent(Engine& engine)
    : m_engine(engine), m_script(AdScript::FromJson(engine.Settings().Section(kSettingsSection), engine.Settings().File())) {
    if (m_script.network) m_engine.App().SetForcedReachability(m_script.network);
    m_overlay.onCloseTapped.Add([this] { OnCloseTapped(); });
}

AdAgent& AdAgent::Shared() {
    AdAgent* agent = Engine::Current().System<AdAgent>();
    Log::Assert(agent != nullptr, "the engine has no ad agent");
    return *agent;
}

// The network is sampled once here. Unless tracking is on, m_networkUp keeps this value and later
// availability answers rest on it.
void AdAgent::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    Record(fmt::format("Init {} [{}]", appKey, UnitList(adUnits)));
    m_appKey = appKey;
    m_adUnits = adUnits;
    m_initialised = true;
    m_networkUp = m_engine.App().Reachability() != NetworkReachability::None;
}

void AdAgent::ValidateIntegration() {
    Record("ValidateIntegration");
    Log::Info(fmt::format("AdAgent integration: app key {}, ad units [{}], {} placement limit(s)",
                          m_appKey.empty() ? "MISSING" : "set", UnitList(m_adUnits), m_script.placementLimits.size()));
    if (m_appKey.empty()) Log::Warning("AdAgent integration: no app key; set ads.appKey in the project settings");
}

// Turning tracking on queues nothing itself; TrackNetwork compares against the last known state,
// so a change that came while it was off is noticed on its next run.
void AdAgent::ShouldTrackNetworkState(bool track) {
    Record(fmt::format("ShouldTrackNetworkState {}", track));
    m_trackNetwork = track;
}

// Only the countdown heeds this flag; queued events are still delivered while paused.
void AdAgent::OnApplicationPause(bool paused) {
    Record(fmt::format("OnApplicationPause {}", paused));
    m_paused = paused;
}

bool AdAgent::IsRewardedVideoAvailable() const { return m_initialised && m_script.rewardedAvailable && m_networkUp; }

// A placement without an entry has no limit. With a limit of 3, display counts 0 to 2 are open and
// 3 is capped; a limit of 0 caps from the start. ShowRefusal does not consult this, so the game
// asks before showing.
bool AdAgent::IsCapped(const std::string& placementName) const {
    auto limit = m_script.placementLimits.find(placementName);
    return limit != m_script.placementLimits.end() && DisplayCount(placementName) >= limit->second;
}

bool AdAgent::IsRewardedVideoPlacementCapped(const std::string& placementName) const { return IsCapped(placementName); }

bool AdAgent::IsInterstitialPlacementCapped(const std::string& placementName) const { return IsCapped(placementName); }

int AdAgent::DisplayCount(const std::string& placementName) const {
    auto count = m_displays.find(placementName);
    return count == m_displays.end() ? 0 : count->second;
}

void AdAgent::LoadInterstitial() {
    Record("LoadInterstitial");
    if (!m_initialised || m_script.interstitialLoadFails || !m_networkUp) {
        // The cause is picked by priority: not initialised gives 508, else no network gives 606,
        // else the scripted failure gives 520. A load scripted to fail while the network is down
        // therefore reports 606.
        AdError error{m_initialised ? kErrorScriptedFailure : kErrorNotInitialised, "interstitial load failed"};
        if (m_initialised && !m_networkUp) error = AdError{kErrorNoNetwork, "no network"};
        Queue([this, error] { m_events.onInterstitialAdLoadFailed.Invoke(error); });
        return;
    }
    // Readiness changes inside the queued event, so IsInterstitialReady stays false until the
    // moment the ready handlers run.
    Queue([this] {
        m_interstitialReady = true;
        m_events.onInterstitialAdReady.Invoke();
    });
}

// The first matching reason wins, so the order of the checks decides the code. With
// rewardedShowFails set and the network down, the answer is 520 and not 509. Changes no state, so
// a refused show costs neither a display nor a loaded interstitial.
AdError AdAgent::ShowRefusal(Showing kind) const {
    if (!m_initialised) return {kErrorNotInitialised, "the agent is not initialised"};
    if (m_showing != Showing::Nothing) return {kErrorScriptedFailure, "an ad is already showing"};
    if (kind == Showing::RewardedVideo) {
        if (m_script.rewardedShowFails) return {kErrorScriptedFailure, "rewarded video show failed"};
        if (!IsRewardedVideoAvailable()) return {kErrorNoAdLoaded, "no rewarded video available"};
    } else {
        if (m_script.interstitialShowFails) return {kErrorScriptedFailure, "interstitial show failed"};
        if (!m_interstitialReady) return {kErrorNoAdLoaded, "no interstitial loaded"};
    }
    return {};
}

void AdAgent::ShowRewardedVideo(const std::string& placementName) {
    Record("ShowRewardedVideo " + placementName);
    AdError refusal = ShowRefusal(Showing::RewardedVideo);
    if (refusal.code != 0) {
        Queue([this, refusal] { m_events.onRewardedVideoAdShowFailed.Invoke(refusal); });
        return;
    }
    OpenAd(Showing::RewardedVideo, placementName);
    Queue([this] {
        m_events.onRewardedVideoAdOpened.Invoke();
        m_events.onRewardedVideoAdStarted.Invoke();
    });
}

void AdAgent::ShowInterstitial(const std::string& placementName) {
    Record("ShowInterstitial " + placementName);
    AdError refusal = ShowRefusal(Showing::Interstitial);
    if (refusal.code != 0) {
        Queue([this, refusal] { m_events.onInterstitialAdShowFailed.Invoke(refusal); });
        return;
    }
    m_interstitialReady = false;  // one load serves one show
    OpenAd(Showing::Interstitial, placementName);
    Queue([this] {
        m_events.onInterstitialAdOpened.Invoke();
        m_events.onInterstitialAdShowSucceeded.Invoke();
    });
}

// Runs during the show call, ahead of the queued opened event, so a second show in the same frame
// is already refused. The display is counted here, at opening, whether or not the ad is watched to
// its end.
void AdAgent::OpenAd(Showing kind, const std::string& placementName) {
    m_showing = kind;
    m_placement = AdPlacement{placementName};
    m_countdownLeftSeconds = m_script.countdownSeconds;
    m_earned = false;
    ++m_displays[placementName];
    std::string title = kind == Showing::RewardedVideo ? "Rewarded test ad" : "Test ad";
    m_overlay.OpenScreen(m_engine, title + "\n" + placementName);
    // Must follow OpenScreen, which blanks the countdown text. Rounding up shows 2.5 seconds as
    // "3".
    m_overlay.SetCountdown(fmt::format("{}", static_cast<int>(std::ceil(m_countdownLeftSeconds))));
}

void AdAgent::LoadBanner(BannerSize size, BannerPosition position) {
    Record(fmt::format("LoadBanner {} {}", EnumName(size), EnumName(position)));
    if (!m_initialised) return;
    // The stand-in draws every banner along the bottom, at the height of its size.
    float height = size == BannerSize::Smart ? m_script.bannerHeight : kBannerHeights[static_cast<int>(size)];
    m_script.bannerHeight = height;
    m_bannerLoaded = true;
    m_overlay.ShowBanner(m_engine, height, true);
}

void AdAgent::DisplayBanner() {
    Record("DisplayBanner");
    if (m_bannerLoaded) m_overlay.ShowBanner(m_engine, m_script.bannerHeight, true);
}

// The banner stays loaded, so DisplayBanner can bring it back without another load.
void AdAgent::HideBanner() {
    Record("HideBanner");
    if (m_bannerLoaded) m_overlay.ShowBanner(m_engine, m_script.bannerHeight, false);
}

float AdAgent::BannerHeightShown() const {
    SceneObject* banner = m_overlay.Banner();
    return banner != nullptr && banner->ActiveInHierarchy() ? m_script.bannerHeight : 0.0f;
}

// The network and the countdown run before the queue is taken, so events they raise go out in this
// same pass.
void AdAgent::OnPlatformCallbacks(Engine& engine) {
    TrackNetwork(engine);
    RunCountdown(engine);
    // Events queued by a handler wait for the next frame, as a device's would.
    auto events = std::move(m_queue);
    // A moved-from vector has no guaranteed contents; clearing it gives handlers an empty queue to
    // add to.
    m_queue.clear();
    for (auto& event : events) event();
}

// Availability is worked out before and after m_networkUp changes, and only a difference is
// reported. If the script offers no rewarded video, losing the network changes nothing and raises
// no event.
void AdAgent::TrackNetwork(Engine& engine) {
    if (!m_initialised || !m_trackNetwork) return;
    bool up = engine.App().Reachability() != NetworkReachability::None;
    if (up == m_networkUp) return;
    bool wasAvailable = IsRewardedVideoAvailable();
    m_networkUp = up;
    bool available = IsRewardedVideoAvailable();
    if (available != wasAvailable) Queue([this, available] { m_events.onRewardedVideoAvailabilityChanged.Invoke(available); });
}

// The check for a spent countdown makes FinishCountdown run once per show, since the ad stays open
// at zero or below until it is closed. Unscaled time keeps the ad's pace apart from the game's
// time scale. With 0.4 seconds left the label reads "1"; it never reads "0".
void AdAgent::RunCountdown(Engine& engine) {
    if (m_showing == Showing::Nothing || m_paused || m_countdownLeftSeconds <= 0.0f) return;
    m_countdownLeftSeconds -= engine.Clock().UnscaledDeltaTime();
    if (m_countdownLeftSeconds > 0.0f) {
        m_overlay.SetCountdown(fmt::format("{}", static_cast<int>(std::ceil(m_countdownLeftSeconds))));
        return;
    }
    FinishCountdown();
}

void AdAgent::FinishCountdown() {
    m_overlay.SetCountdown(m_showing == Showing::RewardedVideo ? "Reward earned" : "");
    m_overlay.EnableCloseButton();
    if (m_showing != Showing::RewardedVideo) return;
    m_earned = true;
    bool rewardNow = m_script.rewardedEventOrder == AdScript::EventOrder::RewardThenClose;
    // The placement is copied into the event, because m_placement may belong to a newer show by
    // the time it is delivered.
    Queue([this, rewardNow, placement = m_placement] {
        m_events.onRewardedVideoAdEnded.Invoke();
        if (rewardNow) m_events.onRewardedVideoAdRewarded.Invoke(placement);
    });
}

// m_showing is cleared before the closed event is queued, so a closed handler can start the next
// ad straight away.
void AdAgent::OnCloseTapped() {
    if (m_showing == Showing::Nothing) return;
    Record("close tapped");
    Showing closed = m_showing;
    m_showing = Showing::Nothing;
    m_overlay.CloseScreen();
    if (closed == Showing::Interstitial) {
        Queue([this] { m_events.onInterstitialAdClosed.Invoke(); });
        return;
    }
    // The reward goes out from one place per show: here for CloseThenReward, in FinishCountdown
    // for RewardThenClose. Both need the countdown to have run out.
    bool rewardAfter = m_earned && m_script.rewardedEventOrder == AdScript::EventOrder::CloseThenReward;
    Queue([this, rewardAfter, placement = m_placement] {
        m_events.onRewardedVideoAdClosed.Invoke();
        if (rewardAfter) m_events.onRewardedVideoAdRewarded.Invoke(placement);
    });
}

}  // namespace engine
