/*
 * Passes both operations to the current engine's preference store and returns its answer
 * unchanged.
 */
#include "game/data/SaveDataManager.h"

#include "engine/engine/Engine.h"

namespace game {

bool SaveDataManager::Save() { return engine::Engine::Current().Preferences().Save(); }

bool SaveDataManager::DeleteAll() { return engine::Engine::Current().Preferences().DeleteAll(); }

}  // namespace game
