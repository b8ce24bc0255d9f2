/*
 * Which of the two button objects is active is the only record of how far the confirmation has
 * come; no flag backs it up.
 */
#include "game/debug/DebugFunctionDeleteSaveData.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"

namespace game {

namespace {

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

void DebugFunctionDeleteSaveData::OnClickFirst() {
    SetActive(_firstButtonObject, false);
    SetActive(_secondButtonObject, true);
}

void DebugFunctionDeleteSaveData::OnClickSecond() {
    // From here both buttons are hidden, until OnDeactivate brings the first one back.
    SetActive(_secondButtonObject, false);
    engine::Engine::Current().Preferences().DeleteAll();
    // Emptied before the load is asked for, so the new scene starts from a cleared store. Without
    // a transition manager the data is still deleted, but nothing reloads.
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        transition->Load(SceneBuildIndex::InGameScene, nullptr);
    }
}

void DebugFunctionDeleteSaveData::OnDeactivate() {
    SetActive(_firstButtonObject, true);
    SetActive(_secondButtonObject, false);
}

}  // namespace game
