/*
 * A click asks the transition manager to load the in-game scene, and does nothing when no manager
 * exists.
 */
#include "game/debug/DebugFunctionBackTitle.h"

#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"

namespace game {

void DebugFunctionBackTitle::OnClickButton() {
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        transition->Load(SceneBuildIndex::InGameScene, nullptr);
    }
}

}  // namespace game
