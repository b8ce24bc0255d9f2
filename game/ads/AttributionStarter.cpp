/*
 * Reads the developer key and hands it to the attribution kit before initializing it; a bad value
 * among the ad settings also throws here.
 */
#include "game/ads/AttributionStarter.h"

#include "engine/engine/Engine.h"
#include "engine/platform/attribution/AttributionKit.h"
#include "game/ads/AdSettings.h"

namespace game {

void AttributionStarter::OnBeforeFirstFrame() {
    const std::string developerKey = AdSettings::Read(engine::Engine::Current().Settings()).developerKey;
    engine::AttributionKit& kit = engine::AttributionKit::Shared();
    kit.SetDeveloperKey(developerKey);
    kit.Init(developerKey, engine::AttributionKit::kReceiverClassName);
}

}  // namespace game
