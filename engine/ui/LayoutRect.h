#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {

// The layout rectangle of a UI object. Its anchors are fractions of the parent's rectangle;
// the anchored position is the offset of the pivot from the anchors' reference point, and
// sizeDelta is the size beyond the distance between the anchors (the whole size when both
// anchors coincide). The UI system lays the rectangle out when anything it depends on changed
// (before the frame's pointer events and before drawing) and writes the pivot's
// place into the object's position node (x and y; z is kept), so the node's world position
// is in screen pixels with the origin at the bottom left. Rotation (about the screen normal)
// and scale are the position node's own and are never written by the layout.
class LayoutRect : public Component {
public:
    static void Describe(ComponentDescriptor<LayoutRect>& d) {
        d.Field("anchorMin", &LayoutRect::m_anchorMin)
            .Field("anchorMax", &LayoutRect::m_anchorMax)
            .Field("pivot", &LayoutRect::m_pivot)
            .Field("anchoredPosition", &LayoutRect::m_anchoredPosition)
            .Field("sizeDelta", &LayoutRect::m_sizeDelta);
    }

    const glm::vec2& AnchorMin() const { return m_anchorMin; }
    const glm::vec2& AnchorMax() const { return m_anchorMax; }
    const glm::vec2& Pivot() const { return m_pivot; }
    const glm::vec2& AnchoredPosition() const { return m_anchoredPosition; }
    const glm::vec2& SizeDelta() const { return m_sizeDelta; }
    // Setting a new value asks the UI system for a layout before the rectangle is next used.
    void SetAnchorMin(glm::vec2 value) { Change(m_anchorMin, value); }
    void SetAnchorMax(glm::vec2 value) { Change(m_anchorMax, value); }
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
        Change(m_anchorMin, anchorMin);
        Change(m_anchorMax, anchorMax);
    }
    void SetPivot(glm::vec2 value) { Change(m_pivot, value); }
    void SetAnchoredPosition(glm::vec2 value) { Change(m_anchoredPosition, value); }
    void SetSizeDelta(glm::vec2 value) { Change(m_sizeDelta, value); }

    // The laid-out rectangle in the object's local space (the pivot at the origin), from the
    // last layout pass.
    const UiRect& Rect() const { return m_rect; }
    glm::vec2 Size() const { return m_rect.Size(); }
    // Moves the pivot to a screen point (pixels, origin bottom left) by changing the anchored
    // position, so later layout passes keep it there.
    void SetScreenPosition(glm::vec2 pointPixels);
    // Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The rectangle's corners in screen pixels (bottom-left, bottom-right, top-right, top-left).
    std::array<glm::vec2, 4> WorldCorners() const;
    // Whether a screen point lies inside the rectangle as placed (rotation and scale included).
    bool ContainsScreenPoint(glm::vec2 pointPixels) const;

    // UI system side: lays this rectangle out inside its parent's local rectangle.
    void LayOut(const UiRect& parentRect);
    // UI system side: what the last layout pass brought down to this rectangle, so that a
    // change of the rectangle alone can be laid out from here.
    struct Placement {
        UiRect parentRect;
        UiDrawState draw;
        bool blocksRaycasts = true;
        bool valid = false;
        bool arranged = false;  // by the parent's layout group
    };
    const Placement& LastPlacement() const { return m_placement; }
    void SetPlacement(const Placement& placement) { m_placement = placement; }
    // Whether the parent's layout group placed this rectangle at the last layout (then only a
    // whole pass does; a group added, enabled or disabled since changed the hierarchy).
    bool PlacedByLayoutGroup() const { return m_placement.arranged; }
    bool Stale() const { return m_stale; }
    void SetStale(bool stale) { m_stale = stale; }
    ~LayoutRect() override;

private:
    void Change(glm::vec2& field, glm::vec2 value);

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};
    UiRect m_rect{glm::vec2(-50.0f), glm::vec2(50.0f)};
    glm::vec2 m_reference{0.0f};  // where the anchors put the pivot at the last layout, parent's local units
    Placement m_placement;
    bool m_stale = false;  // listed with the UI system for a layout from here
};

}  // namespace engine
