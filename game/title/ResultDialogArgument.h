#pragma once

#include "game/title/DialogArgumentBase.h"

namespace game {

// The result dialog's argument: only the close action.
class ResultDialogArgument : public DialogArgumentBase {
public:
    using DialogArgumentBase::DialogArgumentBase;
};

}  // namespace game
