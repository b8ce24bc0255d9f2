/*
 * Looks through the interfaces under /sys/class/net until one other than loopback reads "up";
 * MobileData is never the answer here.
 */
#include "engine/platform/NetworkReachability.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

NetworkReachability ProbeNetworkInterfaces() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator interfaces("/sys/class/net", error);
    // The error_code overload reports an unreadable directory here instead of throwing; it counts
    // as no network.
    if (error) return NetworkReachability::None;
    for (const auto& entry : interfaces) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string text;
        if (state >> text && text == "up") return NetworkReachability::LocalNetwork;
    }
    return NetworkReachability::None;
}

}  // namespace engine
