/*
 * Forwards banner requests to the shared ad agent, keeping no state; Initialize requests the
 * banner that Show and Hide then act on.
 */
#include "game/ads/BannerController.h"

#include "engine/platform/ads/AdAgent.h"

namespace game {

void BannerController::Initialize() {
    engine::AdAgent::Shared().LoadBanner(engine::BannerSize::Smart, engine::BannerPosition::Bottom);
}

void BannerController::Show() { engine::AdAgent::Shared().DisplayBanner(); }

void BannerController::Hide() { engine::AdAgent::Shared().HideBanner(); }

}  // namespace game
