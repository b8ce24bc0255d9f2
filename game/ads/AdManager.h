#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/tasks/FrameTask.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/AdvertisingMode.h"
#include "game/framework/SingletonComponent.h"

#include <functional>
#include <string>

namespace game {

class BannerController;
class InterstitialController;
class RewardVideoController;

// The game's one entry to advertising. It starts the ad agent with the app key (the editor-set
// _appKey, or the build's ads.appKey when that is empty), asks for the bottom banner, and offers
// a rewarded video and an interstitial task. Before it calls the agent it checks the mode, the
// network and the ad's availability; a player who cannot be served sees a short error message.
class AdManager : public SingletonComponent<AdManager> {
public:
    static constexpr const char* kNoNetworkMessage =
        "No data received.\nPlease check the network status and\ntry again in a place with a good signal.";
    static constexpr const char* kPreparingMessage = "Now preparing ad.";
    static constexpr const char* kCappedWarning = "interstitial is capped";
    static constexpr const char* kNotReadyWarning = "interstitial is not ready";
    static constexpr const char* kErrorMessageState = "ErrorMessage";

    static void Describe(engine::ComponentDescriptor<AdManager>& d);

    void OnActivate() override;
    void OnBeforeFirstFrame() override;
    void OnApplicationPause(bool paused) override;

    // In order: mode off grants at once; no network shows the network message; no video
    // available shows "Now preparing ad."; a capped placement grants at once; otherwise the
    // video is shown and rewardAction runs when the agent reports the reward.
    void ShowRewardVideo(const std::string& placementName, std::function<void()> rewardAction);
    // Not called by the game's own flow; the stage-break interstitials use it.
    void LoadInterstitial();
    // Ends at once when no interstitial is shown (mode off, no network, capped, not ready), or
    // in the first frame after the shown one has closed or failed.
    engine::FrameTask ShowInterstitialRoutine(std::string placementName);

    AdvertisingMode Mode() const { return m_mode; }
    void SetMode(AdvertisingMode mode) { m_mode = mode; }
    bool IsPlayingVideo() const { return m_isPlayingVideo; }
    void SetIsPlayingVideo(bool playing) { m_isPlayingVideo = playing; }

private:
    static bool IsOffline();
    void ShowErrorMessage(const std::string& message);

    std::string _appKey;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::TextLabel> _errorText;
    engine::Handle<RewardVideoController> _rewardVideoController;
    engine::Handle<InterstitialController> _interstitialController;
    engine::Handle<BannerController> _bannerController;
    AdvertisingMode m_mode = AdvertisingMode::Active;
    bool m_isPlayingVideo = false;
};

}  // namespace game
