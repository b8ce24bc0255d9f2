#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutRect.h"
#include "game/widgets/IListItemData.h"
#include "game/widgets/ListItemBase.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace game {

// Shows a long list in a scroll view with a fixed pool of item views. It keeps the scroll
// view's content rectangle as large as the whole list, places each pooled view at the entry
// it shows, and once a frame, as the scroll view moves the content, takes at most one view
// that has scrolled out at one end and reuses it for the next entry at the other end.
// Content: the content rectangle's pivot on its top edge (vertical) or left edge
// (horizontal) with its anchors at one point; the item template's pivot and anchors at its
// top-left corner; a pool that covers the viewport with one view to spare.
class RecyclingScrollContent : public engine::Component {
public:
    enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

    // Empty space between the content's edges and the first and last items, canvas units.
    struct Padding {
        float Left = 0.0f;
        float Right = 0.0f;
        float Top = 0.0f;
        float Bottom = 0.0f;

        static void Describe(engine::FieldTable<Padding>& d) {
            d.Field("Left", &Padding::Left)
                .Field("Right", &Padding::Right)
                .Field("Top", &Padding::Top)
                .Field("Bottom", &Padding::Bottom);
        }
    };

    static void Describe(engine::ComponentDescriptor<RecyclingScrollContent>& d);

    // Appends an entry; while the pool is not full it also makes a view for it.
    void AddItemData(std::shared_ptr<IListItemData> itemData);
    void AddItemDataList(const std::vector<std::shared_ptr<IListItemData>>& itemDataList);
    // Removes every entry and destroys every view; the scroll offset stays.
    void Clear();
    // Scrolls so that entry index is at the start of the view; the pool catches up one view
    // per frame. The index is not bounded by the entries.
    void JumpIndex(int index);

    // The pool check.
    void OnFrame() override;

    // For tools and tests.
    int FirstItemIndex() const { return _firstItemIndex; }
    int LastItemIndex() const { return _lastItemIndex; }
    int ItemCount() const { return static_cast<int>(_itemDataList.size()); }
    // The pool, in display order: the view of FirstItemIndex() first.
    const std::vector<engine::Handle<ListItemBase>>& Items() const { return _itemList; }

private:
    glm::vec3 CalculateItemLocalPosition(glm::vec3 position, int index) const;
    float CalculateItemLocalPositionX(int index) const;
    float CalculateItemLocalPositionY(int index) const;
    void SetContentSize();
    float CalculateContentWidth() const;
    float CalculateContentHeight() const;
    void CheckMoveItem();
    void MoveFirstToLast();
    void MoveLastToFirst();
    // Fills a view with an entry and puts it at that entry's place.
    void ShowEntry(ListItemBase& item, int index);

    ScrollDirection _direction = ScrollDirection::Vertical;
    engine::Handle<engine::LayoutRect> _contentRoot;
    Padding _padding;
    float _spacing = 0.0f;
    int _generateCount = 10;
    std::shared_ptr<engine::ObjectTemplate> _itemObject;
    glm::vec2 _itemSize{0.0f};             // width, height; canvas units
    glm::vec2 _contentMoveDistance{0.0f};  // scroll offset at the pool's last move
    std::vector<std::shared_ptr<IListItemData>> _itemDataList;
    std::vector<engine::Handle<ListItemBase>> _itemList;
    int _firstItemIndex = 0;
    int _lastItemIndex = -1;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::RecyclingScrollContent::ScrollDirection> {
    using T = game::RecyclingScrollContent::ScrollDirection;
    static constexpr std::array values{T::Vertical, T::Horizontal};
    static constexpr std::array<std::string_view, 2> names{"Vertical", "Horizontal"};
};
