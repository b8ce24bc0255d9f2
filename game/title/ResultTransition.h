#pragma once

#include "game/scenes/SceneTransitionBase.h"

namespace game {

// The result scene's entry: hands its ResultSceneArgument to the result manager.
class ResultTransition : public SceneTransitionBase {
public:
    // An argument of another class is logged and passed on empty.
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
