#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "game/debug/DebugFunctionBase.h"

namespace engine {
class SceneObject;
}

namespace game {

// Deletes all saved data in two presses: the first swaps in a confirming button, whose press
// empties the preference store and reloads the in-game scene. Closing the panel goes back to
// the first button, so a half-done confirmation never survives a close.
class DebugFunctionDeleteSaveData : public DebugFunctionBase {
public:
    static void Describe(engine::ComponentDescriptor<DebugFunctionDeleteSaveData>& d) {
        d.Field("_firstButtonObject", &DebugFunctionDeleteSaveData::_firstButtonObject)
            .Field("_secondButtonObject", &DebugFunctionDeleteSaveData::_secondButtonObject)
            .Operation("OnClickFirst", &DebugFunctionDeleteSaveData::OnClickFirst)
            .Operation("OnClickSecond", &DebugFunctionDeleteSaveData::OnClickSecond);
    }

    void OnClickFirst();
    void OnClickSecond();
    void OnDeactivate() override;

private:
    engine::Handle<engine::SceneObject> _firstButtonObject;
    engine::Handle<engine::SceneObject> _secondButtonObject;
};

}  // namespace game
