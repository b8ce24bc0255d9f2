/*
 * Filters pointer clicks by interactability and runs the click handlers; calling Click() directly
 * skips that filter.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(Owner()); }

void Button::Click() {
    // A bound handler may destroy this button, so the handle is tested before touching members
    // again.
    Handle<Button> self(this);
    InvokeBindings(m_onClick);
    if (self) m_onClickCode.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    Click();
}

}  // namespace engine
