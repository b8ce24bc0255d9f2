#pragma once

#include "engine/content/ComponentRegistry.h"
#include "game/title/ApplicationQuitDialogArgument.h"
#include "game/title/DialogBase.h"

namespace game {

// "Quit the game?": time stops while it is open; Yes quits in order, No closes it and lets
// time run again.
class ApplicationQuitDialog : public DialogBase {
public:
    static void Describe(engine::ComponentDescriptor<ApplicationQuitDialog>& d) {
        DescribeBase(d)
            .Operation("OnClickYesButton", &ApplicationQuitDialog::OnClickYesButton)
            .Operation("OnClickNoButton", &ApplicationQuitDialog::OnClickNoButton);
    }

    void Initialize(DialogArgument argumentBase) override;
    // Runs the close action, then sets the time scale back to 1, whatever the in-game state:
    // nothing else would let a title, result or miss screen run again.
    void OnCloseEvent() override;

    // A dialog removed without closing (a scene load) still lets time run again: the next
    // scene would otherwise stand still for good. Its close action is not run.
    void OnDestroyed() override;

    void OnClickYesButton();
    void OnClickNoButton();

private:
    std::shared_ptr<ApplicationQuitDialogArgument> _dialogArg;
    bool m_closed = false;
};

}  // namespace game
