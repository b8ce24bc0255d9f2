#include "engine/engine/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/engine/Engine.h"
#include "engine/platform/java/JavaBridge.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterEngineTypes(Engine& engine) {
    ComponentRegistry& registry = engine.Registry();
    registry.Register<Camera>("Camera");
    registry.Register<AudioSource>("AudioSource");
    SoundClip::RegisterWith(engine.Resources());
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<java::JavaBridge>(engine.GetPlatform().IsHeadless());
    engine.AddSystem<AudioSystem>(engine.GetPlatform().IsHeadless());
}

}  // namespace engine
