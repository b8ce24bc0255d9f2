/*
 * Overwrites the anchors, size and position of the active children that have a LayoutRect, working
 * from this rectangle's size and the cell settings alone, so an unchanged grid comes out the same
 * on every run.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void GridLayoutGroup::Rebuild() {
    LayoutRect* own = Owner().GetComponent<LayoutRect>();
    if (own == nullptr) return;
    std::vector<LayoutRect*> cells;
    for (const auto& child : Owner().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
        if (LayoutRect* rect = child->GetComponent<LayoutRect>()) cells.push_back(rect);
    }
    // A lone short row is centred by the cells it has: 2 cells of 100 with spacing 10 in a width
    // of 500 make 210, so left is 145 even when Columns() is 5.
    int columns = std::min(Columns(), std::max(1, static_cast<int>(cells.size())));
    float gridWidth = static_cast<float>(columns) * m_cellSize.x + static_cast<float>(columns - 1) * m_spacing.x;
    glm::vec2 ownSize = own->Size();
    float left = (ownSize.x - gridWidth) * 0.5f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % Columns();
        int row = static_cast<int>(i) / Columns();
        float x = left + static_cast<float>(column) * (m_cellSize.x + m_spacing.x);
        float top = ownSize.y - static_cast<float>(row) * (m_cellSize.y + m_spacing.y);
        LayoutRect* cell = cells[i];
        cell->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        cell->SetSizeDelta(m_cellSize);
        // Y runs upwards: in a height of 300, a first-row cell 100 high with pivot 0.5 gets y 250.
        cell->SetAnchoredPosition(
            {x + m_cellSize.x * cell->Pivot().x, top - m_cellSize.y + m_cellSize.y * cell->Pivot().y});
    }
}

void GridLayoutGroup::OnActivate() {
    if (UiSystem* system = UiSystem::Find()) system->AddArranger(*this);
}

}  // namespace engine
