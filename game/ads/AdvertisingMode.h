#pragma once

#include "engine/core/EnumTraits.h"

#include <array>
#include <string_view>

namespace game {

// Active: ads are served through the ad agent. InActive: no ad is shown; rewards come at once
// and interstitials are skipped.
enum class AdvertisingMode : int { Active = 0, InActive = 1 };

}  // namespace game

template <>
struct engine::EnumTraits<game::AdvertisingMode> {
    static constexpr std::array values{game::AdvertisingMode::Active, game::AdvertisingMode::InActive};
    static constexpr std::array<std::string_view, 2> names{"Active", "InActive"};
};
