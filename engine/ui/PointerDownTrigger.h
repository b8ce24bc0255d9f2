#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEventBinding.h"

#include <vector>

namespace engine {

// Calls the operations bound in content when the pointer goes down on this object (its raycast
// target), for controls that react to the touch itself rather than to a click.
class PointerDownTrigger : public Component, public PointerDownHandler {
public:
    static void Describe(ComponentDescriptor<PointerDownTrigger>& d) {
        d.Field("onPointerDown", &PointerDownTrigger::m_onPointerDown);
    }

    void OnPointerDown(const PointerEventData&) override { InvokeBindings(m_onPointerDown); }

private:
    std::vector<UiEventBinding> m_onPointerDown;
};

}  // namespace engine
