#pragma once

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace engine {

// Places the active child rectangles in rows of `columns` cells of cellSize (canvas units),
// left to right and top to bottom, with spacing between cells; the grid is centred across this
// rectangle and starts at its top edge. Rebuild runs at every layout pass and on demand.
class GridLayoutGroup : public Component {
public:
    static void Describe(ComponentDescriptor<GridLayoutGroup>& d) {
        d.Field("cellSize", &GridLayoutGroup::m_cellSize)
            .Field("spacing", &GridLayoutGroup::m_spacing)
            .Field("columns", &GridLayoutGroup::m_columns);
    }

    glm::vec2 CellSize() const { return m_cellSize; }
    glm::vec2 Spacing() const { return m_spacing; }
    // At least 1.
    int Columns() const { return m_columns < 1 ? 1 : m_columns; }
    // Sizes and places the children now.
    void Rebuild();

    // Tells the UI system, which looks for arrangers only while one is active.
    void OnActivate() override;

private:
    glm::vec2 m_cellSize{100.0f, 100.0f};
    glm::vec2 m_spacing{0.0f, 0.0f};
    int m_columns = 1;
};

}  // namespace engine
