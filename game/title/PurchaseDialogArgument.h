#pragma once

#include <memory>

#include "game/title/DialogArgumentBase.h"
#include "game/title/ThumbnailData.h"

namespace game {

// The purchase dialog's argument: the skin shown and what buying it does. No close action.
class PurchaseDialogArgument : public DialogArgumentBase {
public:
    PurchaseDialogArgument(std::shared_ptr<const game::ThumbnailData> thumbnailData, Action purchasedAction)
        : m_thumbnailData(std::move(thumbnailData)), m_purchasedAction(std::move(purchasedAction)) {}

    const std::shared_ptr<const game::ThumbnailData>& ThumbnailData() const { return m_thumbnailData; }
    const Action& PurchasedAction() const { return m_purchasedAction; }

private:
    std::shared_ptr<const game::ThumbnailData> m_thumbnailData;
    Action m_purchasedAction;
};

}  // namespace game
