/*
 * Shows a list of entries through a limited pool of item views that are moved and refilled as the
 * content scrolls. Adding entries creates views until the pool is full; from then on the frame
 * check compares the content's offset with _contentMoveDistance and carries a view from one end to
 * the other. _itemList stays in entry order, with _firstItemIndex shown at its front and
 * _lastItemIndex at its back, so the list, both indexes and the distance must change together.
 */
#include "game/widgets/RecyclingScrollContent.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game {

void RecyclingScrollContent::Describe(engine::ComponentDescriptor<RecyclingScrollContent>& d) {
    d.Field("_direction", &RecyclingScrollContent::_direction)
        .Field("_contentRoot", &RecyclingScrollContent::_contentRoot)
        .Field("_padding", &RecyclingScrollContent::_padding)
        .Field("_spacing", &RecyclingScrollContent::_spacing)
        .Field("_generateCount", &RecyclingScrollContent::_generateCount)
        .Field("_itemObject", &RecyclingScrollContent::_itemObject)
        .Field("_itemSize", &RecyclingScrollContent::_itemSize);
}

// ---- entries ----

void RecyclingScrollContent::AddItemData(std::shared_ptr<IListItemData> itemData) {
    _itemDataList.push_back(std::move(itemData));
    engine::LayoutRect* content = _contentRoot.Get();
    // Once the pool has _generateCount views, further entries are only stored; they appear when a
    // view is moved onto them.
    if (static_cast<int>(_itemList.size()) < _generateCount && content != nullptr && _itemObject) {
        engine::SceneObject* object = engine::Engine::Current().Instantiate(*_itemObject, &content->Owner());
        ListItemBase* item = object != nullptr ? object->GetComponent<ListItemBase>() : nullptr;
        if (item != nullptr) {
            // The index advances only when a view really exists, which keeps the index range as
            // long as the pool.
            ++_lastItemIndex;
            ShowEntry(*item, _lastItemIndex);
            _itemList.emplace_back(item);
        }
    }
    // The size counts all entries, not just those with a view, so the content is long enough to
    // scroll to the last one.
    SetContentSize();
}

void RecyclingScrollContent::AddItemDataList(const std::vector<std::shared_ptr<IListItemData>>& itemDataList) {
    for (const auto& itemData : itemDataList) AddItemData(itemData);
}

void RecyclingScrollContent::Clear() {
    for (const auto& item : _itemList) {
        if (ListItemBase* view = item.Get()) view->Owner().Destroy();
    }
    _itemList.clear();
    _itemDataList.clear();
    _firstItemIndex = 0;
    // With -1 as the last index, the first view added afterwards shows entry 0.
    _lastItemIndex = -1;
    _contentMoveDistance = glm::vec2(0.0f);
    SetContentSize();
}

// Moves only the content. The views catch up through CheckMoveItem over the following frames, one
// entry per frame.
void RecyclingScrollContent::JumpIndex(int index) {
    engine::LayoutRect* content = _contentRoot.Get();
    if (content == nullptr) return;
    glm::vec2 position = content->AnchoredPosition();
    if (_direction == ScrollDirection::Horizontal) {
        position.x = _padding.Left - CalculateItemLocalPositionX(index);
    } else {
        // The padding cancels out: with top padding 10, item height 100 and spacing 5, index 2
        // lies at -220 and the content moves to 210. Index 0 gives 0.
        position.y = -CalculateItemLocalPositionY(index) - _padding.Top;
    }
    content->SetAnchoredPosition(position);
}

// ---- layout ----

glm::vec3 RecyclingScrollContent::CalculateItemLocalPosition(glm::vec3 position, int index) const {
    if (_direction == ScrollDirection::Horizontal) {
        position.x = CalculateItemLocalPositionX(index);
    } else {
        position.y = CalculateItemLocalPositionY(index);
    }
    position.z = 0.0f;
    return position;
}

float RecyclingScrollContent::CalculateItemLocalPositionX(int index) const {
    auto i = static_cast<float>(index);
    return _padding.Left + _itemSize.x * i + _spacing * i;
}

float RecyclingScrollContent::CalculateItemLocalPositionY(int index) const {
    auto i = static_cast<float>(index);
    // Entries run downward, so their positions become more negative as the index grows.
    return -_padding.Top - _itemSize.y * i - _spacing * i;
}

void RecyclingScrollContent::SetContentSize() {
    if (engine::LayoutRect* content = _contentRoot.Get())
        content->SetSizeDelta({CalculateContentWidth(), CalculateContentHeight()});
}

float RecyclingScrollContent::CalculateContentWidth() const {
    if (_direction == ScrollDirection::Vertical) return _itemSize.x;
    auto count = static_cast<float>(_itemDataList.size());
    return _padding.Left + _padding.Right + _itemSize.x * count + _spacing * (count - 1.0f);
}

float RecyclingScrollContent::CalculateContentHeight() const {
    if (_direction == ScrollDirection::Horizontal) return _itemSize.y;
    auto count = static_cast<float>(_itemDataList.size());
    // There is one gap fewer than there are entries: three entries of 100 with spacing 5 and no
    // padding need 310.
    return _padding.Top + _padding.Bottom + _itemSize.y * count + _spacing * (count - 1.0f);
}

void RecyclingScrollContent::ShowEntry(ListItemBase& item, int index) {
    // The index is not checked here; callers must pass one that lies within _itemDataList.
    item.UpdateItem(_itemDataList[static_cast<std::size_t>(index)]);
    if (auto* rect = item.Owner().GetComponent<engine::LayoutRect>()) {
        // The current position is passed in so that the coordinate across the scroll direction is
        // kept.
        glm::vec3 place = CalculateItemLocalPosition(glm::vec3(rect->AnchoredPosition(), 0.0f), index);
        rect->SetAnchoredPosition(glm::vec2(place));
    }
}

// ---- the pool ----

void RecyclingScrollContent::OnFrame() { CheckMoveItem(); }

// Moves at most one view per call, so a long jump takes several frames to settle.
void RecyclingScrollContent::CheckMoveItem() {
    const engine::LayoutRect* content = _contentRoot.Get();
    if (_itemList.empty() || content == nullptr) return;
    glm::vec2 offset = content->AnchoredPosition();
    glm::vec2 moved = _contentMoveDistance;
    if (_direction == ScrollDirection::Vertical) {
        // With item height 100, top padding 10 and spacing 5, the first view moves to the end once
        // the offset passes 110. The distance is then 105, and the view comes back when the offset
        // falls below that. The gap between the two limits keeps a view from flipping back and
        // forth.
        if (offset.y - moved.y > _itemSize.y + _padding.Top) {
            MoveFirstToLast();
        } else if (offset.y < moved.y) {
            MoveLastToFirst();
        }
    } else {
        // The same test mirrored, because the content's x falls as later entries scroll in.
        if (offset.x - moved.x < -(_itemSize.x + _padding.Left)) {
            MoveFirstToLast();
        } else if (offset.x > moved.x) {
            MoveLastToFirst();
        }
    }
}

void RecyclingScrollContent::MoveFirstToLast() {
    // The last entry already has a view, so there is nothing further to show.
    if (_lastItemIndex >= ItemCount() - 1) return;
    ++_firstItemIndex;
    ++_lastItemIndex;
    // Both axes are updated whatever the direction; CheckMoveItem reads only the one it scrolls
    // along.
    _contentMoveDistance.x -= _itemSize.x + _spacing;
    _contentMoveDistance.y += _itemSize.y + _spacing;
    // Views A, B, C become B, C, A, so the old front view is now at the back to be refilled.
    std::rotate(_itemList.begin(), _itemList.begin() + 1, _itemList.end());
    if (ListItemBase* item = _itemList.back().Get()) {
        ShowEntry(*item, _lastItemIndex);
        // Keeps the sibling order in step with the order of _itemList.
        item->Owner().SetAsLastSibling();
    }
}

void RecyclingScrollContent::MoveLastToFirst() {
    // Entry 0 is already at the front, and a lower index would fall outside the entries.
    if (_firstItemIndex == 0) return;
    --_firstItemIndex;
    --_lastItemIndex;
    _contentMoveDistance.x += _itemSize.x + _spacing;
    _contentMoveDistance.y -= _itemSize.y + _spacing;
    // Reverse iterators turn the list the other way: A, B, C become C, A, B.
    std::rotate(_itemList.rbegin(), _itemList.rbegin() + 1, _itemList.rend());
    if (ListItemBase* item = _itemList.front().Get()) {
        ShowEntry(*item, _firstItemIndex);
        item->Owner().SetAsFirstSibling();
    }
}

}  // namespace game
