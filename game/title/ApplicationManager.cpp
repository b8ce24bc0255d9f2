/*
 * Passes the time at which the quit callback runs to StandardSaveData, which does the saving.
 */
#include "game/title/ApplicationManager.h"

#include "engine/serialization/DateTime.h"
#include "game/data/StandardSaveData.h"

namespace game {

void ApplicationManager::OnApplicationQuit() { StandardSaveData::SaveQuitDateTime(engine::DateTime::Now()); }

}  // namespace game
