/*
 * Each click flips the global HUD flag, then shows the new state if a label is set.
 */
#include "game/debug/DebugFunctionAdditive1.h"

#include "game/ingame/Global.h"

namespace game {

void DebugFunctionAdditive1::OnClickButton() {
    Global::IsDisableHUD = !Global::IsDisableHUD;
    if (engine::TextLabel* text = m_text.Get()) text->SetText(Global::IsDisableHUD ? kOn : kOff);
}

}  // namespace game
