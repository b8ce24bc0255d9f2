#include "engine/engine/EngineTypes.h"

#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterEngineTypes(Engine& engine) {
    ComponentRegistry& registry = engine.Registry();
    registry.Register<Camera>("Camera");
}

void AddEngineSystems(Engine& engine) {
    (void)engine;
}

}  // namespace engine
