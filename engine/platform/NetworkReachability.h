#pragma once

#include "engine/core/EnumTraits.h"

#include <array>
#include <string_view>

namespace engine {

// How the device can reach the network: not at all, through mobile data, or through a
// local network (Wi-Fi, cable).
enum class NetworkReachability { None, MobileData, LocalNetwork };

template <>
struct EnumTraits<NetworkReachability> {
    static constexpr std::array values{NetworkReachability::None, NetworkReachability::MobileData,
                                       NetworkReachability::LocalNetwork};
    static constexpr std::array<std::string_view, 3> names{"None", "MobileData", "LocalNetwork"};
};

// Linux: a local network is up when an interface other than loopback reports "up".
NetworkReachability ProbeNetworkInterfaces();

}  // namespace engine
