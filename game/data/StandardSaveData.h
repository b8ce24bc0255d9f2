#pragma once

#include "engine/serialization/DateTime.h"
#include "engine/serialization/DecodeResult.h"

#include <cstdint>

namespace game {

class SavedValueTable;

// The standard saved progress: stage number, point balance, tutorial flag and the offline
// pair. Every value is written the moment it is saved; nothing is cached.
class StandardSaveData {
public:
    // The standard values need no seeding: their defaults come from the loads.
    static void AddDefaultData();

    static void SavePoint(std::int32_t point);
    static std::int32_t LoadPoint();  // absent: 0

    static void SaveStageId(std::int32_t stageId);
    static std::int32_t LoadStageId();  // absent: 1
    // The saved stage when it lies in 1..stageMax, else 1 (a value from an older build or edited
    // by hand). Nothing is written: such a value stays stored until a clear saves the next stage.
    static std::int32_t LoadStageIdWithin(std::int32_t stageMax);

    static void SaveIsTutorial(bool isTutorial);  // stored as 1 or 0
    static bool LoadIsTutorial();                 // true only for a stored 1

    static void SaveOfflineElapsedTime(engine::TimeSpan timeSpan);
    static engine::DecodeResult<engine::TimeSpan> LoadOfflineElapsedTime();  // absent: zero

    static void SaveQuitDateTime(engine::DateTime dateTime);
    static engine::DecodeResult<engine::DateTime> LoadQuitDateTime();  // absent: tick 0

    // Deletes the offline elapsed time, then the quit time.
    static void DeleteOfflineData();

private:
    friend class SavedValueTable;

    static constexpr const char* KeyStageId = "stage_id";
    static constexpr const char* KeyPoint = "point";
    static constexpr const char* KeyIsTutorial = "is_tutorial";
    static constexpr const char* KeyOfflineElapsedTime = "offline_elapsed_time";
    static constexpr const char* KeyQuitDateTime = "quit_date_time";

    static constexpr std::int32_t kDefaultStageId = 1;
    static constexpr std::int32_t kDefaultPoint = 0;
};

}  // namespace game
