#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/TextLabel.h"
#include "game/debug/DebugFunctionBase.h"

namespace game {

// A spare function slot: its button does nothing yet.
class DebugFunctionAdditive2 : public DebugFunctionBase {
public:
    static void Describe(engine::ComponentDescriptor<DebugFunctionAdditive2>& d) {
        d.Field("m_text", &DebugFunctionAdditive2::m_text)
            .Operation("OnClickButton", &DebugFunctionAdditive2::OnClickButton);
    }

    void OnClickButton() {}

private:
    engine::Handle<engine::TextLabel> m_text;  // not written
};

}  // namespace game
