/*
 * Steps an index through the mode numbers on each click, hands the result to the ad manager, then
 * labels it from the manager's mode rather than from the index. Without a manager nothing changes.
 */
#include "game/debug/DebugFunctionSwitchAdvertisingMode.h"

#include "game/ads/AdManager.h"
#include "game/ads/AdvertisingMode.h"

namespace game {

void DebugFunctionSwitchAdvertisingMode::OnActivate() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // Takes up the manager's mode, so the next click steps on from it and not from an old index.
    _currentIndex = static_cast<int>(ads->Mode());
    UpdateLabel();
}

void DebugFunctionSwitchAdvertisingMode::OnClick() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // The wrap relies on modes numbered from 0 without gaps, the highest listed last: with a last
    // mode of 1, the index runs 0, 1, 0.
    constexpr int kLastMode = static_cast<int>(engine::EnumTraits<AdvertisingMode>::values.back());
    int next = _currentIndex + 1;
    if (next > kLastMode) next = 0;
    _currentIndex = next;
    ads->SetMode(static_cast<AdvertisingMode>(next));
    UpdateLabel();
}

void DebugFunctionSwitchAdvertisingMode::UpdateLabel() {
    AdManager* ads = AdManager::Instance();
    engine::TextLabel* text = _valueText.Get();
    if (ads == nullptr || text == nullptr) return;
    switch (ads->Mode()) {
        case AdvertisingMode::InActive:
            text->SetText(kOff);
            text->SetColor(kOffColor);
            break;
        case AdvertisingMode::Active:
            text->SetText(kOn);
            text->SetColor(kOnColor);
            break;
    }
}

}  // namespace game
