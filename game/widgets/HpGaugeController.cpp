/*
 * Divides the hit points into ranges, pairs each range with the fill image at the same index, and
 * sets the fills from the current hit points.
 */
#include "game/widgets/HpGaugeController.h"

namespace game {

void HpGaugeController::Initialize(std::int64_t maxHp, const std::vector<int>& percentList) {
    _hpGaugeDataList.clear();
    std::int64_t upper = maxHp;
    for (int percent : percentList) {
        // For maxHp 200 and percentages 50 and 0, the pairs are (100, 100) and (100, 0). With hp
        // 50 the first image is then emptied and the second gets 0.5.
        std::int64_t lower = maxHp * percent / 100;
        _hpGaugeDataList.emplace_back(upper - lower, lower);
        upper = lower;
    }
    for (const auto& handle : _hpGaugeList) {
        if (engine::Image* image = handle.Get()) image->SetFillAmount(1.0f);
    }
}

void HpGaugeController::UpdateHpBar(std::int64_t hp) {
    // The two lists may differ in length; only indexes present in both are used.
    std::size_t count = std::min(_hpGaugeList.size(), _hpGaugeDataList.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Image* image = _hpGaugeList[i].Get();
        // The zero fill itself marks a segment as emptied; no separate flag is kept.
        if (image == nullptr || image->FillAmount() == 0.0f) continue;
        auto [length, lower] = _hpGaugeDataList[i];
        if (hp < lower) {
            image->SetFillAmount(0.0f);
        } else if (length <= 0) {
            image->SetFillAmount(1.0f);  // an empty range is full whenever hp reaches it
        } else {
            image->SetFillAmount(static_cast<float>(hp - lower) / static_cast<float>(length));
        }
    }
}

}  // namespace game
