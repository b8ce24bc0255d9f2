#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace engine {

// Opacity and interaction switches for a UI subtree. Alphas of nested groups multiply down
// the tree; interactable false makes every button and slider below non-interactable;
// blocksRaycasts false lets the pointer pass through everything below.
class CanvasGroup : public Component {
public:
    static void Describe(ComponentDescriptor<CanvasGroup>& d) {
        d.Field("alpha", &CanvasGroup::m_alpha)
            .Field("interactable", &CanvasGroup::m_interactable)
            .Field("blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
    }

    // 0 (invisible) to 1 (as drawn).
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);

    // The product of the alphas of every enabled group on this object and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    // False when an enabled group on the object or an ancestor is not interactable.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace engine
