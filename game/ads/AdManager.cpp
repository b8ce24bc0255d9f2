/*
 * Gates ad requests and passes those that can be served to the controllers for each ad kind.
 * Startup has two stages: OnActivate prepares the interstitial controller, and OnBeforeFirstFrame
 * starts the agent and then the rewarded and banner controllers. Afterwards each show request
 * passes its checks in order, and the first that fails decides the outcome. m_isPlayingVideo, set
 * from outside through SetIsPlayingVideo, tells the interstitial routine when the ad is over.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/platform/ads/AdAgent.h"
#include "game/ads/AdSettings.h"
#include "game/ads/BannerController.h"
#include "game/ads/InterstitialController.h"
#include "game/ads/RewardVideoController.h"

namespace game {

void AdManager::Describe(engine::ComponentDescriptor<AdManager>& d) {
    d.Field("_appKey", &AdManager::_appKey)
        .Field("_animator", &AdManager::_animator)
        .Field("_errorText", &AdManager::_errorText)
        .Field("_rewardVideoController", &AdManager::_rewardVideoController)
        .Field("_interstitialController", &AdManager::_interstitialController)
        .Field("_bannerController", &AdManager::_bannerController);
}

void AdManager::OnActivate() {
    // A duplicate removes itself at the end of the frame; it must not subscribe meanwhile.
    if (Instance() != this) return;
    if (InterstitialController* interstitial = _interstitialController.Get()) interstitial->Initialize();
}

void AdManager::OnBeforeFirstFrame() {
    engine::Engine& engine = engine::Engine::Current();
    // Settings are read only when the component has no key of its own.
    std::string appKey = _appKey.empty() ? AdSettings::Read(engine.Settings()).appKey : _appKey;
    engine::AdAgent& agent = engine::AdAgent::Shared();
    agent.Init(appKey, {engine::AdUnit::RewardedVideo, engine::AdUnit::Interstitial, engine::AdUnit::Banner});
    agent.ValidateIntegration();
    agent.ShouldTrackNetworkState(true);
    // These follow Init because the banner controller asks the agent for a banner as soon as it is
    // initialized.
    if (RewardVideoController* rewarded = _rewardVideoController.Get()) rewarded->Initialize();
    if (BannerController* banner = _bannerController.Get()) banner->Initialize();
}

void AdManager::OnApplicationPause(bool paused) { engine::AdAgent::Shared().OnApplicationPause(paused); }

bool AdManager::IsOffline() {
    // Being connected to a network without working internet does not count as offline here.
    return engine::Engine::Current().App().Reachability() == engine::NetworkReachability::None;
}

void AdManager::ShowRewardVideo(const std::string& placementName, std::function<void()> rewardAction) {
    if (m_mode != AdvertisingMode::Active) {
        // The action must hold a callable; calling an empty std::function throws
        // std::bad_function_call.
        rewardAction();
        return;
    }
    if (IsOffline()) return ShowErrorMessage(kNoNetworkMessage);
    engine::AdAgent& agent = engine::AdAgent::Shared();
    if (!agent.IsRewardedVideoAvailable()) return ShowErrorMessage(kPreparingMessage);
    // Reached only when online with a video available, so a capped placement grants nothing in the
    // other cases.
    if (agent.IsRewardedVideoPlacementCapped(placementName)) {
        rewardAction();
        return;
    }
    if (RewardVideoController* rewarded = _rewardVideoController.Get()) rewarded->Show(placementName, std::move(rewardAction));
}

void AdManager::LoadInterstitial() { engine::AdAgent::Shared().LoadInterstitial(); }

// The name is taken by value because the coroutine may outlive the caller's string.
engine::FrameTask AdManager::ShowInterstitialRoutine(std::string placementName) {
    if (m_mode != AdvertisingMode::Active) co_return;
    if (IsOffline()) {
        ShowErrorMessage(kNoNetworkMessage);
        co_return;
    }
    engine::AdAgent& agent = engine::AdAgent::Shared();
    if (agent.IsInterstitialPlacementCapped(placementName)) {
        engine::Log::Warning(kCappedWarning);
        co_return;
    }
    if (!agent.IsInterstitialReady()) {
        engine::Log::Warning(kNotReadyWarning);
        co_return;
    }
    if (InterstitialController* interstitial = _interstitialController.Get()) interstitial->Show(placementName);
    // The lambda reads the flag through this, so the manager must outlive the wait. The flag has
    // to be true when first tested, or the wait ends without holding for the ad.
    auto ended = [this] { return !m_isPlayingVideo; };
    co_await engine::WaitUntil(ended);
}

void AdManager::ShowErrorMessage(const std::string& message) {
    if (engine::TextLabel* text = _errorText.Get()) text->SetText(message);
    if (engine::Animator* animator = _animator.Get()) animator->Play(kErrorMessageState, 0, 0.0f);
}

}  // namespace game
