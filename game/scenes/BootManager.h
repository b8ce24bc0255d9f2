#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/FrameTask.h"

namespace engine {
class Engine;
}

namespace game {

// The boot scene's starter: frame rate and touch mode, the shared objects kept alive, then the
// setup scene loaded behind the loading gauge.
class BootManager : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kFirstWaitSeconds = 0.5f;
    static constexpr float kGaugeShare = 0.25f;  // of the whole gauge, for the setup scene's load

    static void Describe(engine::ComponentDescriptor<BootManager>& d) {
        d.Field("_dontDestroyObject", &BootManager::_dontDestroyObject);
    }

    void OnBeforeFirstFrame() override { StartTask(StartRoutine()); }

    engine::FrameTask StartRoutine();

private:
    // Has the scenes the start-up loads next read on a worker while the boot screen waits, so
    // that each load finds its scene read.
    static void ReadAheadStartUp(engine::Engine& engine);

    engine::Handle<engine::SceneObject> _dontDestroyObject;
};

}  // namespace game
