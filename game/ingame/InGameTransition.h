#pragma once

#include "game/scenes/SceneTransitionBase.h"

namespace game {

// The in-game scene's entry component: starts the flow controller's set-up once the scene has loaded.
class InGameTransition : public SceneTransitionBase {
public:
    // The argument is not used.
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
