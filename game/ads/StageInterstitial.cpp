/*
 * Counts cleared stages and, when the count reaches a multiple of the configured interval, awaits
 * an interstitial and then requests the next one. The interval is read once before the first
 * frame, the placement name anew at each break.
 */
#include "game/ads/StageInterstitial.h"

#include "engine/engine/Engine.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdSettings.h"

namespace game {

StageInterstitial* StageInterstitial::Find() {
    return engine::Engine::Current().Scenes().FindFirst<StageInterstitial>();
}

void StageInterstitial::OnBeforeFirstFrame() {
    m_everyNthNext = AdSettings::Read(engine::Engine::Current().Settings()).interstitialEveryNthNext;
    if (m_everyNthNext == 0) return;
    if (AdManager* ads = AdManager::Instance()) ads->LoadInterstitial();
}

engine::FrameTask StageInterstitial::StageClearedRoutine() {
    ++m_nextCount;
    // The test for 0 comes first because the modulo would divide by zero. With an interval of 3,
    // counts 3, 6 and 9 go on to the ad.
    if (m_everyNthNext == 0 || m_nextCount % m_everyNthNext != 0) co_return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) co_return;
    const std::string placement = AdSettings::Read(engine::Engine::Current().Settings()).stageInterstitialPlacement;
    co_await ads->ShowInterstitialRoutine(placement);
    // Looked up again because the manager may have gone while the routine was suspended.
    if (AdManager* after = AdManager::Instance()) after->LoadInterstitial();
}

}  // namespace game
