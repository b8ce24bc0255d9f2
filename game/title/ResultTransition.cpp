/*
 * Converts the scene argument and forwards it, doing nothing more when no result manager exists.
 */
#include "game/title/ResultTransition.h"

#include "game/title/ResultManager.h"

namespace game {

void ResultTransition::Initialize(SceneArgument argumentBase) {
    auto argument = ConvertArg<ResultSceneArgument>(argumentBase);
    if (ResultManager* result = ResultManager::Instance()) result->Initialize(argument);
}

}  // namespace game
