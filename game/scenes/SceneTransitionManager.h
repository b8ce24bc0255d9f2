#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/tasks/FrameTask.h"
#include "game/framework/SingletonComponent.h"
#include "game/scenes/SceneArgumentBase.h"
#include "game/scenes/SceneTransitionBase.h"

namespace game {

// The one way of changing scenes after start-up: loads a scene by build index, removes the
// open dialogs first, and hands the argument to the new scene's entry component.
class SceneTransitionManager : public SingletonComponent<SceneTransitionManager> {
public:
    static constexpr const char* kAlreadyLoading = "already loading";
    static constexpr const char* kEntryNotFound = "SceneManager not found";

    // Starts LoadRoutine on this manager and returns at once; argumentBase may be empty.
    void Load(int sceneBuildIndex, SceneArgument argumentBase);
    // The load itself. A request while loading is dropped with "already loading".
    engine::FrameTask LoadRoutine(int sceneBuildIndex, SceneArgument argumentBase);

    // True from the start of a load until the new scene's entry component has been initialised.
    bool IsLoading() const { return m_isLoading; }
    // The loader's progress of the current load, 0 to 1; 1 after a completed load.
    float LoadProgress() const { return m_loadProgress; }

private:
    engine::Handle<SceneTransitionBase> _currentSceneTransition;
    bool m_isLoading = false;
    float m_loadProgress = 0.0f;
};

}  // namespace game
