#pragma once

#include "engine/content/ComponentRegistry.h"
#include "game/debug/DebugFunctionBase.h"

namespace game {

// Reloads the in-game scene, which starts again on its title screen.
class DebugFunctionBackTitle : public DebugFunctionBase {
public:
    static void Describe(engine::ComponentDescriptor<DebugFunctionBackTitle>& d) {
        d.Operation("OnClickButton", &DebugFunctionBackTitle::OnClickButton);
    }

    void OnClickButton();
};

}  // namespace game
