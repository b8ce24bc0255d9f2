/*
 * Runs the manager's set-up coroutine as a task started on this component.
 */
#include "game/ingame/InGameTransition.h"

#include "game/ingame/InGameManager.h"

namespace game {

void InGameTransition::Initialize(SceneArgument /*argumentBase*/) {
    if (InGameManager* manager = InGameManager::Instance()) StartTask(manager->InitializeRoutine());
}

}  // namespace game
