/*
 * Measures the active children first, then optionally resizes this rectangle to the row, and only
 * then places them, since alignment depends on the final size. Placing rewrites the children's
 * anchors and size, which the next Rebuild reads back as their settings. The setters pass through
 * UiSystem::ChangeLayoutValue.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

void HorizontalLayoutGroup::SetSpacing(float spacing) { UiSystem::ChangeLayoutValue(m_spacing, spacing); }

void HorizontalLayoutGroup::SetChildAlignment(Alignment alignment) {
    UiSystem::ChangeLayoutValue(m_childAlignment, alignment);
}

void HorizontalLayoutGroup::SetFitToContent(bool fit) { UiSystem::ChangeLayoutValue(m_fitToContent, fit); }

void HorizontalLayoutGroup::Rebuild() {
    LayoutRect* own = Owner().GetComponent<LayoutRect>();
    if (own == nullptr) return;
    struct Item {
        LayoutRect* rect;
        glm::vec2 size;
    };
    std::vector<Item> items;
    for (const auto& child : Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        LayoutRect* rect = child->GetComponent<LayoutRect>();
        if (rect == nullptr) continue;
        // From the child's own settings: its laid-out rectangle may predate a change or be unset yet.
        glm::vec2 size = own->Size() * (rect->AnchorMax() - rect->AnchorMin()) + rect->SizeDelta();
        // A label's text decides its size, replacing whatever its own rectangle was set to.
        if (TextLabel* label = child->GetComponent<TextLabel>()) size = {label->PreferredWidth(), label->PreferredHeight()};
        items.push_back({rect, size});
    }
    float rowWidth = 0.0f;
    float rowHeight = 0.0f;
    for (const Item& item : items) {
        rowWidth += item.size.x;
        rowHeight = std::max(rowHeight, item.size.y);
    }
    // The empty check matters: size() is unsigned, so size() - 1 would wrap to a huge count.
    if (!items.empty()) rowWidth += m_spacing * static_cast<float>(items.size() - 1);
    if (m_fitToContent) {
        own->SetSizeWithCurrentAnchors(0, rowWidth);
        own->SetSizeWithCurrentAnchors(1, rowHeight);
    }
    glm::vec2 ownSize = own->Size();
    // The alignment's value counts three columns a row from the top left: 5 gives column 2 and row
    // 1, right and halfway up.
    int column = static_cast<int>(m_childAlignment) % 3;
    int row = static_cast<int>(m_childAlignment) / 3;
    // A row wider than the rectangle spills over: 260 in 200 starts at -30 when centred, at -60
    // when right-aligned.
    float x = column == 0 ? 0.0f : column == 1 ? (ownSize.x - rowWidth) * 0.5f : ownSize.x - rowWidth;
    for (const Item& item : items) {
        float bottom = row == 2 ? 0.0f : row == 1 ? (ownSize.y - item.size.y) * 0.5f : ownSize.y - item.size.y;
        // With both anchors at one point the size delta is the whole size, so the measured size
        // holds exactly.
        item.rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        item.rect->SetSizeDelta(item.size);
        item.rect->SetAnchoredPosition({x + item.size.x * item.rect->Pivot().x, bottom + item.size.y * item.rect->Pivot().y});
        x += item.size.x + m_spacing;
    }
}

void HorizontalLayoutGroup::OnActivate() {
    if (UiSystem* system = UiSystem::Find()) system->AddArranger(*this);
}

}  // namespace engine
