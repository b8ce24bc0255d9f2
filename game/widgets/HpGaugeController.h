#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// A segmented gauge of fill images that empties segment by segment as hit points fall.
class HpGaugeController : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<HpGaugeController>& d) {
        d.Field("_hpGaugeList", &HpGaugeController::_hpGaugeList);
    }

    // Segment lower bounds in percent of maxHp from the top segment down (50, 0: two halves);
    // every segment is filled.
    void Initialize(std::int64_t maxHp, const std::vector<int>& percentList);
    // Fills each segment that is not yet empty from hp; an emptied segment stays empty until
    // the next Initialize.
    void UpdateHpBar(std::int64_t hp);

    // (range length, lower bound) per segment.
    const std::vector<std::pair<std::int64_t, std::int64_t>>& Segments() const { return _hpGaugeDataList; }
    std::vector<engine::Handle<engine::Image>>& Images() { return _hpGaugeList; }

private:
    std::vector<engine::Handle<engine::Image>> _hpGaugeList;
    std::vector<std::pair<std::int64_t, std::int64_t>> _hpGaugeDataList;
};

}  // namespace game
