/*
 * Keeps the saved progress in the engine's preference store, one key per value, with all methods
 * static so that callers need no instance. Numbers and the tutorial flag go to the store directly
 * as integers, while the two times pass through ExtendedPreferences, whose loads give a
 * DecodeResult instead of a bare value.
 */
#include "game/data/StandardSaveData.h"

#include "engine/engine/Engine.h"
#include "game/data/ExtendedPreferences.h"

namespace game {

namespace {
engine::PreferenceStore& Store() { return engine::Engine::Current().Preferences(); }
}  // namespace

void StandardSaveData::AddDefaultData() {}

void StandardSaveData::SavePoint(std::int32_t point) { Store().SetInt(KeyPoint, point); }

std::int32_t StandardSaveData::LoadPoint() { return Store().GetInt(KeyPoint, kDefaultPoint); }

void StandardSaveData::SaveStageId(std::int32_t stageId) { Store().SetInt(KeyStageId, stageId); }

std::int32_t StandardSaveData::LoadStageId() { return Store().GetInt(KeyStageId, kDefaultStageId); }

std::int32_t StandardSaveData::LoadStageIdWithin(std::int32_t stageMax) {
    const std::int32_t stageId = LoadStageId();
    // With stageMax 10, a saved 7 gives 7, while 0 and 11 both give 1. A stageMax below 1 leaves
    // no valid range, so the result is then 1 as well.
    return stageId >= 1 && stageId <= stageMax ? stageId : kDefaultStageId;
}

void StandardSaveData::SaveIsTutorial(bool isTutorial) { Store().SetInt(KeyIsTutorial, isTutorial ? 1 : 0); }

// The fallback 0 makes a missing flag read as false.
bool StandardSaveData::LoadIsTutorial() { return Store().GetInt(KeyIsTutorial, 0) == 1; }

void StandardSaveData::SaveOfflineElapsedTime(engine::TimeSpan timeSpan) {
    ExtendedPreferences::SetTimeSpan(KeyOfflineElapsedTime, timeSpan);
}

engine::DecodeResult<engine::TimeSpan> StandardSaveData::LoadOfflineElapsedTime() {
    return ExtendedPreferences::GetTimeSpan(KeyOfflineElapsedTime);
}

void StandardSaveData::SaveQuitDateTime(engine::DateTime dateTime) {
    ExtendedPreferences::SetDateTime(KeyQuitDateTime, dateTime);
}

engine::DecodeResult<engine::DateTime> StandardSaveData::LoadQuitDateTime() {
    return ExtendedPreferences::GetDateTime(KeyQuitDateTime);
}

// Stage, points and tutorial flag stay as they are.
void StandardSaveData::DeleteOfflineData() {
    Store().DeleteKey(KeyOfflineElapsedTime);
    Store().DeleteKey(KeyQuitDateTime);
}

}  // namespace game
