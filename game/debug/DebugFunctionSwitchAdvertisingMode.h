#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/TextLabel.h"
#include "game/debug/DebugFunctionBase.h"

#include <glm/glm.hpp>

namespace game {

// The ad-mode switch: steps the ad manager through its advertising modes in order and shows
// "ON" in green while ads are served, "OFF" in red while they are not. It reads the real mode
// whenever it is shown, so a change made elsewhere never leaves it stale.
class DebugFunctionSwitchAdvertisingMode : public DebugFunctionBase {
public:
    static constexpr const char* kOn = "ON";
    static constexpr const char* kOff = "OFF";
    static constexpr glm::vec4 kOnColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kOffColor{1.0f, 0.0f, 0.0f, 1.0f};

    static void Describe(engine::ComponentDescriptor<DebugFunctionSwitchAdvertisingMode>& d) {
        d.Field("_valueText", &DebugFunctionSwitchAdvertisingMode::_valueText)
            .Operation("OnClick", &DebugFunctionSwitchAdvertisingMode::OnClick);
    }

    void OnActivate() override;
    void OnClick();

private:
    void UpdateLabel();

    engine::Handle<engine::TextLabel> _valueText;
    int _currentIndex = 0;  // the mode last shown or chosen
};

}  // namespace game
