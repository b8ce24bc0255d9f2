/*
 * Builds the settings from their defaults, overwriting a field only when its key is present and
 * valid. Any value of the wrong kind throws, so the caller never receives a partly read result.
 */
#include "game/ads/AdSettings.h"

#include "engine/content/ContentError.h"
#include "engine/engine/ProjectSettings.h"

namespace game {

namespace {

void ReadText(const engine::ProjectSettings& settings, const char* section, const char* key, std::string& out) {
    const auto& values = settings.Section(section);
    // A missing key leaves out untouched, so stageInterstitialPlacement can stay
    // "DefaultInterstitial". The check also has to precede the lookup, as indexing a const JSON
    // object needs an existing key.
    if (!values.contains(key)) return;
    if (!values[key].is_string()) {
        throw engine::ContentError(settings.File() + ": key '" + section + "." + key + "': expected text");
    }
    out = values[key].get<std::string>();
}

}  // namespace

AdSettings AdSettings::Read(const engine::ProjectSettings& settings) {
    AdSettings result;
    ReadText(settings, "ads", "appKey", result.appKey);
    ReadText(settings, "ads", "stageInterstitialPlacement", result.stageInterstitialPlacement);
    ReadText(settings, "attribution", "developerKey", result.developerKey);
    const auto& ads = settings.Section("ads");
    if (ads.contains("interstitialEveryNthNext")) {
        const auto& every = ads["interstitialEveryNthNext"];
        // The type is tested first so that get<int> sees only integers: 0 passes, -1 and 2.5
        // throw.
        if (!every.is_number_integer() || every.get<int>() < 0) {
            throw engine::ContentError(settings.File() +
                                       ": key 'ads.interstitialEveryNthNext': expected a count of 0 (off) or more");
        }
        result.interstitialEveryNthNext = every.get<int>();
    }
    return result;
}

}  // namespace game
