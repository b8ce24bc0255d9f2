#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "game/debug/DebugFunctionBase.h"
#include "game/debug/LogMessageWindow.h"

namespace game {

// Opens the log viewer; closing the panel closes it. Initialising it starts the capture.
class DebugFunctionDebugLog : public DebugFunctionBase {
public:
    static void Describe(engine::ComponentDescriptor<DebugFunctionDebugLog>& d) {
        d.Field("_logMessageWindow", &DebugFunctionDebugLog::_logMessageWindow)
            .Operation("OnClick", &DebugFunctionDebugLog::OnClick);
    }

    void Initialize() override;
    void OnClick();
    void OnDeactivate() override;

private:
    engine::Handle<LogMessageWindow> _logMessageWindow;
};

}  // namespace game
