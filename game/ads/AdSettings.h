#pragma once

#include <string>

namespace engine {
class ProjectSettings;
}

namespace game {

// The build's advertising and attribution settings, from assets/ProjectSettings.json:
//   "ads": {"appKey": text, "interstitialEveryNthNext": int >= 0 (0: off),
//           "stageInterstitialPlacement": text ("DefaultInterstitial")}
//   "attribution": {"developerKey": text}
// Read once at start (RegisterGameTypes), so a bad value stops the game with its key named.
struct AdSettings {
    std::string appKey;
    int interstitialEveryNthNext = 0;
    std::string stageInterstitialPlacement = "DefaultInterstitial";
    std::string developerKey;

    // Throws ContentError naming the file and the key of a bad value.
    static AdSettings Read(const engine::ProjectSettings& settings);
};

}  // namespace game
