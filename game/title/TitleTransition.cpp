/*
 * Passes the title scene's start on to the TitleManager instance, if one exists.
 */
#include "game/title/TitleTransition.h"

#include "game/title/TitleManager.h"

namespace game {

void TitleTransition::Initialize(SceneArgument /*argumentBase*/) {
    if (TitleManager* title = TitleManager::Instance()) title->Initialize();
}

}  // namespace game
