#pragma once

namespace game {

// One entry of a recycling scroll list. Entries are plain data; the item view that shows one
// decides what to make of it.
class IListItemData {
public:
    virtual ~IListItemData() = default;
};

}  // namespace game
