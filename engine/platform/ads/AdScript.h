#pragma once

#include "engine/platform/NetworkReachability.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace engine {

// How the stand-in ad agent behaves, from the "adAgent" section of the project settings (tests
// and runs override it with --setting). Every key is optional:
//   "rewardedAvailable": bool (true)         "rewardedShowFails": bool (false)
//   "interstitialLoadFails": bool (false)     "interstitialShowFails": bool (false)
//   "rewardedEventOrder": "RewardThenClose" | "CloseThenReward"
//   "countdownSeconds": number > 0 (5)        the full-screen ad's countdown, unscaled time
//   "bannerHeight": number > 0 (50)           canvas units of the 540 × 960 reference
//   "placements": {"<name>": {"limit": int >= 0}}   displays per run (0: none); absent: no cap
//   "network": "None" | "MobileData" | "LocalNetwork"   forces the device's reachability
struct AdScript {
    enum class EventOrder { RewardThenClose, CloseThenReward };

    bool rewardedAvailable = true;
    bool rewardedShowFails = false;
    bool interstitialLoadFails = false;
    bool interstitialShowFails = false;
    EventOrder rewardedEventOrder = EventOrder::RewardThenClose;
    float countdownSeconds = 5.0f;
    float bannerHeight = 50.0f;
    std::map<std::string, int> placementLimits;
    std::optional<NetworkReachability> network;

    // Throws ContentError naming the file and the key of a bad value.
    static AdScript FromJson(const nlohmann::json& section, const std::string& file);
};

template <>
struct EnumTraits<AdScript::EventOrder> {
    using O = AdScript::EventOrder;
    static constexpr std::array values{O::RewardThenClose, O::CloseThenReward};
    static constexpr std::array<std::string_view, 2> names{"RewardThenClose", "CloseThenReward"};
};

}  // namespace engine
