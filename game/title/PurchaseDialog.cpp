/*
 * Previews a purchase and carries it out on Yes. Initialize keeps the argument, from which the
 * click handler later takes the price and the purchase action. The dialog handles only the points;
 * recording the skin is left to the action.
 */
#include "game/title/PurchaseDialog.h"

#include <string>

#include "game/data/StandardSaveData.h"
#include "game/title/DialogManager.h"
#include "game/title/ThumbnailController.h"

namespace game {

void PurchaseDialog::Describe(engine::ComponentDescriptor<PurchaseDialog>& d) {
    DescribeBase(d)
        .Field("_thumbnailController", &PurchaseDialog::_thumbnailController)
        .Field("_beforePointText", &PurchaseDialog::_beforePointText)
        .Field("_afterPointText", &PurchaseDialog::_afterPointText)
        .Operation("OnClickYesButton", &PurchaseDialog::OnClickYesButton)
        .Operation("OnClickNoButton", &PurchaseDialog::OnClickNoButton);
}

void PurchaseDialog::Initialize(DialogArgument argumentBase) {
    _dialogArg = ConvertArg<PurchaseDialogArgument>(argumentBase);
    // With an unusable argument the dialog still opens, but its thumbnail and labels are not
    // filled in.
    if (!_dialogArg || !_dialogArg->ThumbnailData()) return;
    const ThumbnailData& thumbnail = *_dialogArg->ThumbnailData();
    if (ThumbnailController* controller = _thumbnailController.Get()) {
        controller->Initialize(thumbnail);
        controller->SetActivePriceObject(true);
    }
    std::int32_t point = StandardSaveData::LoadPoint();
    if (engine::TextLabel* before = _beforePointText.Get()) before->SetText(std::to_string(point));
    // A balance of 500 and a price of 200 show 500 before and 300 after; nothing is saved here.
    if (engine::TextLabel* after = _afterPointText.Get()) after->SetText(std::to_string(point - thumbnail.Price));
}

void PurchaseDialog::OnClickYesButton() {
    if (!_dialogArg || !_dialogArg->PurchasedAction() || !_dialogArg->ThumbnailData()) return;
    // The balance is read again: it is what the player has at the moment of buying.
    StandardSaveData::SavePoint(StandardSaveData::LoadPoint() - _dialogArg->ThumbnailData()->Price);
    // The new balance is saved before this action runs, because the skin node's action makes the
    // title update its point count. The dialog closes afterwards, as closing destroys it.
    DialogArgumentBase::Action purchased = _dialogArg->PurchasedAction();
    purchased();
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close(*this);
}

void PurchaseDialog::OnClickNoButton() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close(*this);
}

}  // namespace game
