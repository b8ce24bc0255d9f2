#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEventBinding.h"

#include <functional>
#include <vector>

namespace engine {

class LayoutRect;

// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging on it
// moves the value to the pointer; a change calls the onValueChanged bindings with the new
// value as a float argument, then the code listeners. fillRect (stretched from the left
// to the value) and handleRect (placed at the value) are optional child rectangles.
class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    static void Describe(ComponentDescriptor<Slider>& d) {
        d.Field("value", &Slider::m_value)
            .Field("minValue", &Slider::m_minValue)
            .Field("maxValue", &Slider::m_maxValue)
            .Field("wholeNumbers", &Slider::m_wholeNumbers)
            .Field("interactable", &Slider::m_interactable)
            .Field("fillRect", &Slider::m_fillRect)
            .Field("handleRect", &Slider::m_handleRect)
            .Field("onValueChanged", &Slider::m_onValueChanged);
    }

    float Value() const { return m_value; }
    // Clamps (and rounds with wholeNumbers); handlers run only when the value changes.
    void SetValue(float value);
    // Sets the value without calling any handler.
    void SetValueWithoutNotify(float value);
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    void SetRange(float minValue, float maxValue);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized) { SetValue(m_minValue + (m_maxValue - m_minValue) * normalized); }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    void AddValueChangedListener(std::function<void(float)> listener) { m_listeners.push_back(std::move(listener)); }

    void OnCreate() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    float Clamped(float value) const;
    void MoveTo(glm::vec2 pointerPixels);
    void UpdateVisuals();

    float m_value = 0.0f;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
    Handle<LayoutRect> m_fillRect;
    Handle<LayoutRect> m_handleRect;
    std::vector<UiEventBinding> m_onValueChanged;
    std::vector<std::function<void(float)>> m_listeners;
};

}  // namespace engine
