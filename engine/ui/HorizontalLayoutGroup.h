#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// Lines up the active child rectangles from left to right with spacing between them, placed
// inside this rectangle by childAlignment. Text labels take their preferred size. With
// fitToContent this rectangle takes the size of its children (the width of the row, the
// height of the tallest child). Rebuild runs at every layout pass and on demand; setting a new
// value asks for a layout.
class HorizontalLayoutGroup : public Component {
public:
    using Alignment = TextLabel::Alignment;

    static void Describe(ComponentDescriptor<HorizontalLayoutGroup>& d) {
        d.Field("spacing", &HorizontalLayoutGroup::m_spacing)
            .Field("childAlignment", &HorizontalLayoutGroup::m_childAlignment)
            .Field("fitToContent", &HorizontalLayoutGroup::m_fitToContent);
    }

    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing);
    Alignment ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(Alignment alignment);
    bool FitToContent() const { return m_fitToContent; }
    void SetFitToContent(bool fit);

    // Sizes and places the children now (and this rectangle, with fitToContent).
    void Rebuild();

    // Tells the UI system, which looks for arrangers only while one is active.
    void OnActivate() override;

private:
    float m_spacing = 0.0f;
    Alignment m_childAlignment = Alignment::MiddleCenter;
    bool m_fitToContent = false;
};

}  // namespace engine
