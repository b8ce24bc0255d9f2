#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace game {

// Holds a button and its text label for the screen that owns them.
class TextButton : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<TextButton>& d) {
        d.Field("Button", &TextButton::Button).Field("Text", &TextButton::Text);
    }

    engine::Handle<engine::Button> Button;
    engine::Handle<engine::TextLabel> Text;
};

}  // namespace game
