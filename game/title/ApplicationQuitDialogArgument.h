#pragma once

#include "game/title/DialogArgumentBase.h"

namespace game {

// The quit dialog's argument: only the close action.
class ApplicationQuitDialogArgument : public DialogArgumentBase {
public:
    using DialogArgumentBase::DialogArgumentBase;
};

}  // namespace game
