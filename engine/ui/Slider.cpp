/*
 * Turns pointer positions and code calls into a value within the range and shows it by moving
 * anchors. Presses and drags pass through MoveTo to SetValue, which stores the clamped value and
 * updates the visuals before it runs bindings, then listeners. Handlers therefore already see the
 * new state.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamped(float value) const {
    // The limits may be reversed, while std::clamp needs low <= high: min 10 and max 0 clamp to
    // 0..10.
    float low = std::min(m_minValue, m_maxValue);
    float high = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, low, high);
    return m_wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
    if (m_maxValue == m_minValue) return 0.0f;
    return (m_value - m_minValue) / (m_maxValue - m_minValue);
}

void Slider::SetRange(float minValue, float maxValue) {
    m_minValue = minValue;
    m_maxValue = maxValue;
    SetValue(m_value);
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Clamped(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    float clamped = Clamped(value);
    if (clamped == m_value) return;
    SetValueWithoutNotify(clamped);
    // A binding may destroy this slider; the handle then tests false and no member is touched.
    Handle<Slider> self(this);
    InvokeBindings(m_onValueChanged, OperationArgument(clamped));
    if (!self) return;
    // Iterating a copy lets a listener add another one without invalidating the loop.
    auto listeners = m_listeners;
    for (auto& listener : listeners) listener(clamped);
}

void Slider::OnPointerDown(const PointerEventData& event) { MoveTo(event.position); }

void Slider::OnDrag(const PointerEventData& event) { MoveTo(event.position); }

void Slider::MoveTo(glm::vec2 pointerPixels) {
    if (!m_interactable || !CanvasGroup::AllowsInteraction(Owner())) return;
    const LayoutRect* rect = Owner().GetComponent<LayoutRect>();
    if (rect == nullptr || rect->Size().x <= 0.0f) return;
    // In local space, x = 50 in a rectangle from -100 to 100 gives (50 + 100) / 200 = 0.75.
    glm::vec3 local = Node().InverseTransformPoint(glm::vec3(pointerPixels, Node().Position().z));
    float normalized = (local.x - rect->Rect().min.x) / rect->Size().x;
    SetNormalizedValue(std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float normalized = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (LayoutRect* fill = m_fillRect.Get()) {
        fill->SetAnchors({0.0f, fill->AnchorMin().y}, {normalized, fill->AnchorMax().y});
    }
    if (LayoutRect* handle = m_handleRect.Get()) {
        handle->SetAnchors({normalized, handle->AnchorMin().y}, {normalized, handle->AnchorMax().y});
    }
}

}  // namespace engine
