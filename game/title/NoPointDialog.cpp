/*
 * Passes the OK click to the dialog manager, which destroys this dialog.
 */
#include "game/title/NoPointDialog.h"

#include "game/title/DialogManager.h"

namespace game {

void NoPointDialog::OnClickOkButton() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close(*this);
}

}  // namespace game
