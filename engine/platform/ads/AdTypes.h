#pragma once

#include "engine/core/EnumTraits.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The kinds of ad the agent serves; the game names the ones it uses when it initialises.
enum class AdUnit { RewardedVideo, Interstitial, Banner };

template <>
struct EnumTraits<AdUnit> {
    static constexpr std::array values{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner};
    static constexpr std::array<std::string_view, 3> names{"RewardedVideo", "Interstitial", "Banner"};
};

// Banner sizes in canvas units of the 540 × 960 reference: Smart spans the screen's width.
enum class BannerSize { Banner, Large, Smart };
enum class BannerPosition { Top, Bottom };

template <>
struct EnumTraits<BannerSize> {
    static constexpr std::array values{BannerSize::Banner, BannerSize::Large, BannerSize::Smart};
    static constexpr std::array<std::string_view, 3> names{"Banner", "Large", "Smart"};
};

template <>
struct EnumTraits<BannerPosition> {
    static constexpr std::array values{BannerPosition::Top, BannerPosition::Bottom};
    static constexpr std::array<std::string_view, 2> names{"Top", "Bottom"};
};

// Where an ad was shown, as the agent reports it with clicks and rewards.
struct AdPlacement {
    std::string placementName;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

// What went wrong, as the agent reports it with failures.
struct AdError {
    int code = 0;
    std::string description;
    // "code : description"
    std::string ToString() const { return std::to_string(code) + " : " + description; }
};

}  // namespace engine
