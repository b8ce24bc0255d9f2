#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEventBinding.h"

#include <vector>

namespace engine {

// A clickable UI object. A click (pointer down and up over it, see PointerClickHandler)
// calls the content-bound onClick handlers in order, then the code handlers of OnClick().
// It needs a raycast target (an image) on itself or a child to be hit. Not interactable
// (or under a non-interactable canvas group) it still blocks the pointer but ignores clicks.
class Button : public Component, public PointerClickHandler {
public:
    static void Describe(ComponentDescriptor<Button>& d) {
        d.Field("onClick", &Button::m_onClick).Field("interactable", &Button::m_interactable);
    }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    // Handlers added by code; run after the content-bound ones.
    CallbackList& OnClick() { return m_onClickCode; }
    std::vector<UiEventBinding>& OnClickBindings() { return m_onClick; }

    // Runs the click handlers as a real click would (for code and tests).
    void Click();

    void OnPointerClick(const PointerEventData& event) override;

private:
    std::vector<UiEventBinding> m_onClick;
    bool m_interactable = true;
    CallbackList m_onClickCode;
};

}  // namespace engine
