#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/tasks/FrameTask.h"
#include "game/framework/SingletonComponent.h"
#include "game/scenes/SceneArgumentBase.h"

namespace game {

// The result scene: fades in and offers one button that goes back to the game.
class ResultManager : public SingletonComponent<ResultManager> {
public:
    static void Describe(engine::ComponentDescriptor<ResultManager>& d) {
        d.Operation("OnClickGoTitleButton", &ResultManager::OnClickGoTitleButton);
    }

    // The argument is not read.
    void Initialize(SceneArgument sceneArg);
    engine::FrameTask InitializeRoutine();
    void OnClickGoTitleButton();
    // Fades out and starts the in-game scene's load on the transition manager.
    engine::FrameTask TransitionTitle();
};

}  // namespace game
