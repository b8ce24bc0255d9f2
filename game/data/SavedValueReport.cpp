/*
 * Reads each table entry and warns about those that do not decode, then checks the stage
 * separately, since an out-of-range stage decodes without error.
 */
#include "game/data/SavedValueReport.h"

#include "engine/core/Log.h"
#include "game/data/StandardSaveData.h"

#include <fmt/format.h>

namespace game {

void SavedValueReport::ReportUnusableValues(const SavedValueLimits& limits) {
    for (const auto& entry : SavedValueTable::Entries()) {
        const SavedValueTable::Reading reading = entry.read();
        if (reading.isError) engine::Log::Warning(fmt::format(fmt::runtime(kDamagedValue), entry.key, reading.text));
    }
    // A damaged stage reads as the default 1 and was reported above.
    const std::int32_t stageId = StandardSaveData::LoadStageId();
    // The limited read differs from the plain one when the stage lies outside the limits, which
    // leaves the range rule in the save record instead of repeating it here.
    if (StandardSaveData::LoadStageIdWithin(limits.stageMax) != stageId) {
        engine::Log::Warning(fmt::format(fmt::runtime(kStageOutOfRange), stageId, limits.stageMax));
    }
}

}  // namespace game
