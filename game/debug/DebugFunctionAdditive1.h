#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/TextLabel.h"
#include "game/debug/DebugFunctionBase.h"

namespace game {

// The HUD switch: fades the driving HUD out and back in, and shows "ON" while it is faded.
class DebugFunctionAdditive1 : public DebugFunctionBase {
public:
    static constexpr const char* kOn = "ON";
    static constexpr const char* kOff = "OFF";

    static void Describe(engine::ComponentDescriptor<DebugFunctionAdditive1>& d) {
        d.Field("m_text", &DebugFunctionAdditive1::m_text)
            .Operation("OnClickButton", &DebugFunctionAdditive1::OnClickButton);
    }

    void OnClickButton();

private:
    engine::Handle<engine::TextLabel> m_text;
};

}  // namespace game
