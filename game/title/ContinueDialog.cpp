/*
 * Closes the dialog after an advertisement: Yes waits for the reward callback, while No runs a
 * coroutine that closes it even without an ad manager.
 */
#include "game/title/ContinueDialog.h"

#include "game/ads/AdManager.h"
#include "game/title/DialogManager.h"

namespace game {

void ContinueDialog::OnClickYesButton() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    // The reward can arrive after the dialog has been destroyed, and the handle then reads empty.
    engine::Handle<ContinueDialog> self(this);
    ads->ShowRewardVideo(kRewardPlacement, [self] {
        if (ContinueDialog* dialog = self.Get()) dialog->CloseSelf();
    });
}

void ContinueDialog::OnClickNoButton() { StartTask(CloseAfterInterstitialRoutine()); }

engine::FrameTask ContinueDialog::CloseAfterInterstitialRoutine() {
    if (AdManager* ads = AdManager::Instance()) co_await ads->ShowInterstitialRoutine(kInterstitialPlacement);
    CloseSelf();
}

void ContinueDialog::CloseSelf() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close(*this);
}

}  // namespace game
