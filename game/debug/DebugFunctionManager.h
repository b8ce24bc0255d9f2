#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace engine {
class SceneObject;
}

namespace game {

// The debug panel's manager. Unless the launch asked for the developer tools it removes its
// own object, with the whole panel under it, as soon as it is created; kept, it initialises
// every function under it once. The switch button shows and hides the panel.
class DebugFunctionManager : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<DebugFunctionManager>& d) {
        d.Field("_debugRootObject", &DebugFunctionManager::_debugRootObject)
            .Field("_switchButtonImage", &DebugFunctionManager::_switchButtonImage)
            .Operation("OnClickSwitchButton", &DebugFunctionManager::OnClickSwitchButton);
    }

    void OnCreate() override;
    // Flips the panel root's own active flag.
    void OnClickSwitchButton();

private:
    engine::Handle<engine::SceneObject> _debugRootObject;
    engine::Handle<engine::Image> _switchButtonImage;  // no operation uses it
};

}  // namespace game
