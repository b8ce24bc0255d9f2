#include "engine/engine/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/engine/Engine.h"
#include "engine/platform/java/JavaBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Sky.h"

namespace engine {

void RegisterEngineTypes(Engine& engine) {
    ComponentRegistry& registry = engine.Registry();
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<SceneLighting>("SceneLighting");
    registry.Register<Sky>("Sky");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<AudioSource>("AudioSource");
    RegisterTextureType(engine.Resources());
    SoundClip::RegisterWith(engine.Resources());
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<java::JavaBridge>(engine.GetPlatform().IsHeadless());
    engine.AddSystem<AudioSystem>(engine.GetPlatform().IsHeadless());
    // Rendering stays last: it draws what every other system left for this frame.
    engine.AddSystem<RenderSystem>(RenderSystem::MakeBackend(engine));
}

}  // namespace engine
