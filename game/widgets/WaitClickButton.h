#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {

// A frame task that ends at the next click of a button.
class WaitClickButton : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<WaitClickButton>& d) {
        d.Field("_button", &WaitClickButton::_button);
    }

    void SetButton(engine::Button* button) { _button = engine::Handle<engine::Button>(button); }
    // Subscribes to the button's clicks; every click sets the clicked flag.
    void OnBeforeFirstFrame() override;
    // Clears the flag (earlier clicks do not count), then waits until a click sets it.
    engine::FrameTask WaitClick();

private:
    engine::Handle<engine::Button> _button;
    bool _isClicked = false;
};

}  // namespace game
