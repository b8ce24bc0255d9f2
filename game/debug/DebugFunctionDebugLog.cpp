/*
 * Passes the panel's set-up, click and deactivation on to the log window, and skips each of them
 * when none is set.
 */
#include "game/debug/DebugFunctionDebugLog.h"

namespace game {

void DebugFunctionDebugLog::Initialize() {
    if (LogMessageWindow* window = _logMessageWindow.Get()) window->Initialize();
}

void DebugFunctionDebugLog::OnClick() {
    if (LogMessageWindow* window = _logMessageWindow.Get()) window->Show();
}

void DebugFunctionDebugLog::OnDeactivate() {
    if (LogMessageWindow* window = _logMessageWindow.Get()) window->Hide();
}

}  // namespace game
