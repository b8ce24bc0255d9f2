#pragma once

#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine {

class LayoutRect;

// What the UI system hands a graphic when it draws: the opacity of the canvas groups above
// it and the screen rectangle it is clipped to (scroll view viewports).
struct UiDrawState {
    float alpha = 1.0f;
    bool clipped = false;
    UiRect clipPixels;
};

// Something a canvas draws: an image or a text label. It draws into its object's layout
// rectangle, with its colour times the canvas groups' opacity, and can be the target of
// pointer events when raycastTarget is set.
class Graphic : public Component {
public:
    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    // The layout rectangle on the same object, or nullptr (then nothing is drawn or hit).
    LayoutRect* Rect() const;

    // UI system side: appends this graphic's quads, back to front.
    virtual void AppendQuads(UiDrawList& list, const UiDrawState& state) = 0;

protected:
    // Appends a quad given in the object's local space, transformed to screen pixels and
    // clipped; uvs follow the corners (bottom-left, bottom-right, top-right, top-left).
    void AppendLocalQuad(UiDrawList& list, const UiDrawState& state, const UiRect& local, const UiRect& uv,
                         const glm::vec4& color, const class Texture* texture) const;

    glm::vec4 m_color{1.0f};
    bool m_raycastTarget = true;
};

}  // namespace engine
