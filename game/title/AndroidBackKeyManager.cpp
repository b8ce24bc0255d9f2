/*
 * Polls the back key every frame and gives the quit dialog a callback that clears _isDialogOpen,
 * so the flag covers the time from the key press to the dialog's close action.
 */
#include "game/title/AndroidBackKeyManager.h"

#include "engine/engine/Engine.h"
#include "game/title/ApplicationQuitDialog.h"
#include "game/title/DialogManager.h"

namespace game {

void AndroidBackKeyManager::OnFrame() {
    if (!engine::Engine::Current().GetInput().KeyWentDown(engine::Key::Back) || _isDialogOpen) return;
    _isDialogOpen = true;
    // The dialog may outlive this scene's watcher.
    engine::Handle<AndroidBackKeyManager> self(this);
    auto argument = std::make_shared<ApplicationQuitDialogArgument>([self] {
        if (AndroidBackKeyManager* watcher = self.Get()) watcher->_isDialogOpen = false;
    });
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Open<ApplicationQuitDialog>(argument);
}

}  // namespace game
