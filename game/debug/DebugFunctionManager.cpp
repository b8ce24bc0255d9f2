#include "game/debug/DebugFunctionManager.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/debug/DebugFunctionBase.h"

#include <vector>

namespace game {

void DebugFunctionManager::OnCreate() {
    if (!engine::Engine::Current().App().DeveloperTools()) {
        // Marks everything below as going, so none of it is created or started.
        Owner().Destroy();
        return;
    }
    std::vector<DebugFunctionBase*> functions;
    Owner().GetComponentsInChildren(functions, true);
    for (DebugFunctionBase* function : functions) function->Initialize();
}

void DebugFunctionManager::OnClickSwitchButton() {
    if (engine::SceneObject* root = _debugRootObject.Get()) root->SetActive(!root->ActiveSelf());
}

}  // namespace game
