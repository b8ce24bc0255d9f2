#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace engine {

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
