/*
 * Declares a dialog with a single button and no state of its own.
 */
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "game/title/DialogBase.h"

namespace game {

// "Not enough points": OK closes it.
class NoPointDialog : public DialogBase {
public:
    static void Describe(engine::ComponentDescriptor<NoPointDialog>& d) {
        DescribeBase(d).Operation("OnClickOkButton", &NoPointDialog::OnClickOkButton);
    }

    // The argument is ignored, so the skin node can open this dialog with nullptr.
    void Initialize(DialogArgument) override {}
    void OnCloseEvent() override {}
    void OnClickOkButton();
};

}  // namespace game
