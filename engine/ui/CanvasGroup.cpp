#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    if (m_alpha == alpha) return;
    m_alpha = alpha;
    // Only what lies below changes colour: it is laid out again from its rectangle when it has one.
    UiSystem* system = UiSystem::Find();
    if (system == nullptr) return;
    if (LayoutRect* rect = Owner().GetComponent<LayoutRect>()) {
        system->NoteRectChange(*rect);
    } else {
        UiSystem::NoteLayoutChange();
    }
}

// Buttons and sliders ask at each touch; nothing drawn depends on it.
void CanvasGroup::SetInteractable(bool interactable) { m_interactable = interactable; }

void CanvasGroup::SetBlocksRaycasts(bool blocks) { UiSystem::ChangeLayoutValue(m_blocksRaycasts, blocks); }

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
        for (const CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (group->Enabled()) alpha *= group->m_alpha;
        }
    }
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
        for (const CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (group->Enabled() && !group->m_interactable) return false;
        }
    }
    return true;
}

}  // namespace engine
