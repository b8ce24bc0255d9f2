#pragma once

#include "engine/scene/Component.h"
#include "game/widgets/IListItemData.h"

#include <memory>

namespace game {

// The base of every item view of a recycling scroll list. A view is reused for many entries,
// so UpdateItem must replace everything the view shows.
class ListItemBase : public engine::Component {
public:
    virtual void UpdateItem(const std::shared_ptr<IListItemData>& data) = 0;
};

}  // namespace game
