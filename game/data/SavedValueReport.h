#pragma once

#include "game/data/SavedValueTable.h"

namespace game {

// Says in the log, once at start-up, which saved values the game cannot use as stored and so
// plays with their defaults instead: values that do not decode, and a stage outside
// 1..stageMax. Nothing is written: the stored values stay for a repair or a later save.
class SavedValueReport {
public:
    // "{0}" is the key, "{1}" why it does not decode.
    static constexpr const char* kDamagedValue =
        "Saved {0} is damaged ({1}); its default is used and the stored value is kept";
    // "{0}" is the stored stage, "{1}" the last stage.
    static constexpr const char* kStageOutOfRange =
        "Saved stage_id {0} is outside 1..{1}; stage 1 is played and the stored value is kept until a clear";

    // One warning per such value.
    static void ReportUnusableValues(const SavedValueLimits& limits);
};

}  // namespace game
