#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace game {

// A frame-rate label kept hidden: it hides its text before its first frame and does nothing else.
class FpsDisplay : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<FpsDisplay>& d) { d.Field("_text", &FpsDisplay::_text); }

    void OnBeforeFirstFrame() override {
        if (engine::TextLabel* text = _text.Get()) text->SetEnabled(false);
    }

private:
    engine::Handle<engine::TextLabel> _text;
};

}  // namespace game
