/*
 * Stops game time in Initialize and restores it on one of two paths: OnCloseEvent after a regular
 * close, or OnDestroyed when none took place. m_closed tells the two apart.
 */
#include "game/title/ApplicationQuitDialog.h"

#include "engine/engine/Engine.h"
#include "game/title/DialogManager.h"

namespace game {

void ApplicationQuitDialog::Initialize(DialogArgument argumentBase) {
    _dialogArg = ConvertArg<ApplicationQuitDialogArgument>(argumentBase);
    engine::Engine::Current().Clock().SetTimeScale(0.0f);
}

void ApplicationQuitDialog::OnCloseEvent() {
    m_closed = true;
    if (_dialogArg) {
        DialogArgumentBase::Action closeAction = _dialogArg->CloseAction();
        if (closeAction) closeAction();
    }
    engine::Engine::Current().Clock().SetTimeScale(1.0f);
}

void ApplicationQuitDialog::OnDestroyed() {
    // Destruction can come when no engine is current, so this asks for a pointer that may be null.
    engine::Engine* running = engine::Engine::CurrentOrNull();
    // After a regular close the scale is left alone, so a value set since then is not overwritten.
    if (!m_closed && running != nullptr) running->Clock().SetTimeScale(1.0f);
}

void ApplicationQuitDialog::OnClickYesButton() {
    engine::Application& app = engine::Engine::Current().App();
    app.SetRunInBackground(false);
    app.Quit();
}

void ApplicationQuitDialog::OnClickNoButton() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close(*this);
}

}  // namespace game
