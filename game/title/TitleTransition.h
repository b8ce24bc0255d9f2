#pragma once

#include "game/scenes/SceneTransitionBase.h"

namespace game {

// The title scene's entry: sets the title screen up once the scene has loaded.
class TitleTransition : public SceneTransitionBase {
public:
    // The argument is not used.
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
