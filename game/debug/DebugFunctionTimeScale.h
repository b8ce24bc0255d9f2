#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/debug/DebugFunctionBase.h"

namespace game {

// Sets the game's time scale from a slider and shows it as a plain decimal (0.5, 1, 1.25).
// Shown, it reads the game's time scale, which outlives a reload of the panel's scene.
class DebugFunctionTimeScale : public DebugFunctionBase {
public:
    static void Describe(engine::ComponentDescriptor<DebugFunctionTimeScale>& d) {
        d.Field("_slider", &DebugFunctionTimeScale::_slider)
            .Field("_valueText", &DebugFunctionTimeScale::_valueText)
            .Operation("OnValueChanged", &DebugFunctionTimeScale::OnValueChanged);
    }

    void OnActivate() override;
    void OnValueChanged();

private:
    void ShowValue(float scale);

    engine::Handle<engine::Slider> _slider;
    engine::Handle<engine::TextLabel> _valueText;
};

}  // namespace game
