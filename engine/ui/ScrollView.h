#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class LayoutRect;

// A scrolling area: dragging moves the content rectangle (a child of the viewport) inside
// the viewport; the content's anchored position is the scroll offset. The content is kept
// covering the viewport along each scrolling axis; content smaller than the viewport stays
// at its top (or left) edge. With clip, descendants are drawn and hit only inside the
// viewport. OnValueChanged runs whenever the offset moves.
class ScrollView : public Component, public DragHandler {
public:
    static void Describe(ComponentDescriptor<ScrollView>& d) {
        d.Field("content", &ScrollView::m_content)
            .Field("viewport", &ScrollView::m_viewport)
            .Field("horizontal", &ScrollView::m_horizontal)
            .Field("vertical", &ScrollView::m_vertical)
            .Field("clip", &ScrollView::m_clip);
    }

    LayoutRect* Content() const { return m_content.Get(); }
    void SetContent(LayoutRect* content) { m_content = Handle<LayoutRect>(content); }
    // The viewport rectangle: the one set in content, else the scroll view's own.
    LayoutRect* Viewport() const;
    bool Horizontal() const { return m_horizontal; }
    bool Vertical() const { return m_vertical; }
    bool Clip() const { return m_clip; }
    CallbackList& OnValueChanged() { return m_onValueChanged; }

    // 1 at the top, 0 at the bottom (0 to 1 when the content is taller than the viewport).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // 0 at the left, 1 at the right.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    // Moves the content by a delta in canvas units, kept within range.
    void ScrollBy(glm::vec2 delta);

    void OnDrag(const PointerEventData& event) override;

private:
    // How far the content can move from its place at the top-left edge, per axis.
    glm::vec2 ScrollRange() const;
    // The content's current offset from the top-left edge (positive y: scrolled down).
    glm::vec2 Offset() const;
    void SetOffset(glm::vec2 offset);

    Handle<LayoutRect> m_content;
    Handle<LayoutRect> m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
    bool m_clip = true;
    CallbackList m_onValueChanged;
};

}  // namespace engine
