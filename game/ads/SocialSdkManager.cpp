#include "game/ads/SocialSdkManager.h"

#include "engine/platform/social/SocialKit.h"

namespace game {

void SocialSdkManager::OnApplicationPause(bool pause) {
    if (!pause) SdkInitialize();
}

void SocialSdkManager::SdkInitialize() {
    engine::SocialKit& kit = engine::SocialKit::Shared();
    if (kit.IsInitialized()) {
        kit.ActivateApp();
        return;
    }
    // The SDK outlives this component; the callback needs nothing of it.
    if (!m_onInitComplete) m_onInitComplete = [] { engine::SocialKit::Shared().ActivateApp(); };
    kit.Init(m_onInitComplete);
}

}  // namespace game
