/*
 * Keeps slider, label and engine clock in step: activation copies the clock to the widgets, a
 * slider change goes the other way.
 */
#include "game/debug/DebugFunctionTimeScale.h"

#include "engine/engine/Engine.h"

#include <fmt/format.h>

namespace game {

void DebugFunctionTimeScale::OnActivate() {
    float scale = engine::Engine::Current().Clock().TimeScale();
    // Set without notifying, so merely showing the panel does not run OnValueChanged and write the
    // scale back to the clock.
    if (engine::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(scale);
    ShowValue(scale);
}

void DebugFunctionTimeScale::OnValueChanged() {
    const engine::Slider* slider = _slider.Get();
    if (slider == nullptr) return;
    float scale = slider->Value();
    engine::Engine::Current().Clock().SetTimeScale(scale);
    ShowValue(scale);
}

void DebugFunctionTimeScale::ShowValue(float scale) {
    // The shortest text that reads back as the same float: 0.5, 1, 1.25.
    if (engine::TextLabel* text = _valueText.Get()) text->SetText(fmt::format("{}", scale));
}

}  // namespace game
