/*
 * Both buttons end in GrantAndClose, Yes through the reward callback and No after the interstitial
 * coroutine. Closing goes through the manager, which calls OnCloseEvent before destroying the
 * dialog, so the caller's close action runs on either path.
 */
#include "game/title/ResultDialog.h"

#include "game/ads/AdManager.h"
#include "game/data/StandardSaveData.h"
#include "game/title/DialogManager.h"

namespace game {

void ResultDialog::Initialize(DialogArgument argumentBase) {
    _dialogArg = ConvertArg<ResultDialogArgument>(argumentBase);
}

void ResultDialog::OnCloseEvent() {
    // The argument is empty when Open was given none or one of another class.
    if (!_dialogArg) return;
    DialogArgumentBase::Action closeAction = _dialogArg->CloseAction();
    if (closeAction) closeAction();
}

void ResultDialog::OnClickYesButton() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // The handle guards against a reward that arrives after the dialog is gone.
    engine::Handle<ResultDialog> self(this);
    ads->ShowRewardVideo(kRewardPlacement, [self] {
        if (ResultDialog* dialog = self.Get()) dialog->GrantAndClose();
    });
}

void ResultDialog::OnClickNoButton() { StartTask(CloseAfterInterstitialRoutine()); }

engine::FrameTask ResultDialog::CloseAfterInterstitialRoutine() {
    if (AdManager* ads = AdManager::Instance()) co_await ads->ShowInterstitialRoutine(kInterstitialPlacement);
    GrantAndClose();
}

void ResultDialog::GrantAndClose() {
    StandardSaveData::SavePoint(StandardSaveData::LoadPoint());
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close(*this);
}

}  // namespace game
