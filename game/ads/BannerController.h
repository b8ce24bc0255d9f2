#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace game {

// Loads the smart-size banner at the bottom once; Show and Hide display and hide it (the game's
// own flow calls neither: the agent shows a loaded banner until hidden).
class BannerController : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<BannerController>& d) {
        d.Operation("Show", &BannerController::Show).Operation("Hide", &BannerController::Hide);
    }

    void Initialize();
    void Show();
    void Hide();
};

}  // namespace game
