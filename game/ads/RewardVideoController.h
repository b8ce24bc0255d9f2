#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/ads/AdTypes.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace game {

// Shows rewarded videos through the ad agent and holds the reward until the agent reports it.
// A video is pending from Show until rewarded (granted), closed or show failed (dropped); a
// second Show replaces the held reward.
class RewardVideoController : public engine::Component {
public:
    static constexpr const char* kStartedLog = "OnRewardedVideoAdStartedEvent";
    static constexpr const char* kEndedLog = "OnRewardedVideoAdEndedEvent";
    static constexpr const char* kRewardedLog = "OnRewardedVideoAdRewardedEvent : ";
    static constexpr const char* kRewardActionMissing = "rewardAcction is null";

    static void Describe(engine::ComponentDescriptor<RewardVideoController>&) {}

    // Subscribes to the agent's rewarded-video callbacks; called once, by AdManager.
    void Initialize();
    void Show(const std::string& placementName, std::function<void()> rewardAction);

    void OnRewardedVideoAdOpenedEvent() {}
    void OnRewardedVideoAdClickedEvent(const engine::AdPlacement&) {}
    void OnRewardedVideoAdClosedEvent();
    void OnRewardedVideoAvailabilityChangedEvent(bool) {}
    void OnRewardedVideoAdStartedEvent();
    void OnRewardedVideoAdEndedEvent();
    void OnRewardedVideoAdRewardedEvent(const engine::AdPlacement& placement);
    void OnRewardedVideoAdShowFailedEvent(const engine::AdError& error);

    bool HasRewardAction() const { return static_cast<bool>(_rewardAction); }

private:
    std::function<void()> _rewardAction;
};

}  // namespace game
