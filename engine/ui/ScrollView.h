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
// viewport. OnValueChanged runs whenever the offset moves. With inertia, a drag let go while
// moving (a fling) carries on at the release speed, slowing by decelerationRate (the fraction
// of the speed left after one second of unscaled time), until it stops or meets an end.
class ScrollView : public Component, public DragHandler {
public:
    static void Describe(ComponentDescriptor<ScrollView>& d) {
        d.Field("content", &ScrollView::m_content)
            .Field("viewport", &ScrollView::m_viewport)
            .Field("horizontal", &ScrollView::m_horizontal)
            .Field("vertical", &ScrollView::m_vertical)
            .Field("clip", &ScrollView::m_clip)
            .Field("inertia", &ScrollView::m_inertia)
            .Field("decelerationRate", &ScrollView::m_decelerationRate);
    }

    LayoutRect* Content() const { return m_content.Get(); }
    void SetContent(LayoutRect* content) { m_content = Handle<LayoutRect>(content); }
    // The viewport rectangle: the one set in content, else the scroll view's own.
    LayoutRect* Viewport() const;
    void SetViewport(LayoutRect* viewport) { m_viewport = Handle<LayoutRect>(viewport); }
    bool Horizontal() const { return m_horizontal; }
    bool Vertical() const { return m_vertical; }
    bool Clip() const { return m_clip; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    CallbackList& OnValueChanged() { return m_onValueChanged; }

    // 1 at the top, 0 at the bottom (0 to 1 when the content is taller than the viewport).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // 0 at the left, 1 at the right.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    // Moves the content by a delta in canvas units, kept within range.
    void ScrollBy(glm::vec2 delta);

    // The fling's speed, canvas units per second (0 while dragging or at rest).
    glm::vec2 Velocity() const { return m_dragging ? glm::vec2(0.0f) : m_velocity; }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnFrame() override;

    // Tells the UI system, which looks for arrangers only while one is active.
    void OnActivate() override;

private:
    // Speeds below this end a fling, canvas units per second.
    static constexpr float kRestSpeed = 1.0f;

    // Folds the drag moved since the last call into the release speed.
    void TrackVelocity();
    void Coast();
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
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;  // 0..1, speed left after a second
    bool m_dragging = false;
    glm::vec2 m_dragDelta{0.0f};  // moved by drags since the last TrackVelocity, canvas units
    glm::vec2 m_velocity{0.0f};   // canvas units per second, in ScrollBy's direction
    CallbackList m_onValueChanged;
};

}  // namespace engine
