#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine {

// A screen-space UI canvas: the root of a tree of layout rectangles. Its rectangle covers
// the whole screen in canvas units; the reference-resolution scaler maps canvas units to
// pixels with one uniform scale:
//   scale = exp(lerp(log(screenW / refW), log(screenH / refH), matchWidthOrHeight)),
// so matchWidthOrHeight 0 keeps the reference width exactly across the screen, 1 keeps the
// reference height, and values between blend the two (geometric mean at 0.5).
// Canvases draw in ascending sortOrder (ties in the order they became active); a canvas
// under another canvas is treated as part of its parent's tree.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 540.0f;
    static constexpr float kReferenceHeight = 960.0f;
    static constexpr float kDefaultMatchWidthOrHeight = 0.5f;

    static void Describe(ComponentDescriptor<Canvas>& d) {
        d.Field("sortOrder", &Canvas::m_sortOrder)
            .Field("referenceResolution", &Canvas::m_referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::m_matchWidthOrHeight);
    }

    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);
    const glm::vec2& ReferenceResolution() const { return m_referenceResolution; }
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

    // Pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(glm::ivec2 screenPixels) const {
        return ScaleFactorFor(screenPixels, m_referenceResolution, m_matchWidthOrHeight);
    }
    // The scaler itself; 1 for an empty screen or reference.
    static float ScaleFactorFor(glm::ivec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight);
    float ScaleFactor() const { return m_scaleFactor; }
    // The canvas rectangle in its local space (centred on the screen centre), canvas units.
    const UiRect& Rect() const { return m_rect; }

    // UI system side: places the canvas over the screen and returns its local rectangle.
    const UiRect& LayOut(glm::ivec2 screenPixels);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    int m_sortOrder = 0;
    glm::vec2 m_referenceResolution{kReferenceWidth, kReferenceHeight};
    float m_matchWidthOrHeight = kDefaultMatchWidthOrHeight;
    float m_scaleFactor = 1.0f;
    UiRect m_rect;
};

}  // namespace engine
