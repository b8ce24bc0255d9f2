/*
 * Fills the engine's tables at start-up: one function ties component names to C++ classes and
 * gives the resource store its asset types, the other adds the systems that run every frame. Both
 * work only through the engine they are given. Since its constructor calls them, the registry,
 * resources, platform and settings they reach for must already be built by then. The order inside
 * AddEngineSystems is behaviour, not layout: it decides who goes first in a frame phase that
 * several systems take part in.
 */
#include "engine/engine/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/platform/ads/AdAgent.h"
#include "engine/platform/attribution/AttributionKit.h"
#include "engine/platform/java/JavaBridge.h"
#include "engine/platform/social/SocialKit.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Sky.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterEngineTypes(Engine& engine) {
    ComponentRegistry& registry = engine.Registry();
    // The name is given separately from the class, so renaming a C++ class leaves its registered
    // name as it was. Changing the string changes the name the type is known by.
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<SceneLighting>("SceneLighting");
    registry.Register<Sky>("Sky");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<WheeledVehicle>("WheeledVehicle");
    registry.Register<RigidBody2D>("RigidBody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<Canvas>("Canvas");
    registry.Register<LayoutRect>("LayoutRect");
    registry.Register<Image>("Image");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<Button>("Button");
    registry.Register<PointerDownTrigger>("PointerDownTrigger");
    registry.Register<Slider>("Slider");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<RawImage>("RawImage");
    registry.Register<Animator>("Animator");
    registry.Register<VideoPlayer>("VideoPlayer");
    registry.Register<AudioSource>("AudioSource");
    // Asset types go to the resource store, not to the component registry. The registration
    // functions differ in name from type to type but all take the same store.
    RegisterTextureType(engine.Resources());
    Sprite::Register(engine.Resources());
    AnimatorController::Register(engine.Resources());
    SoundClip::RegisterWith(engine.Resources());
    VideoClip::Register(engine.Resources());
}

void AddEngineSystems(Engine& engine) {
    // UI first: its pointer events belong to the input phase, before anything else hears input.
    engine.AddSystem<UiSystem>(engine.GetPlatform().IsHeadless());
    // Added before Physics2DSystem, so in a step phase that both override this one goes first. It
    // is built from the settings, which therefore have to be loaded before this call.
    engine.AddSystem<PhysicsSystem>(engine.Settings());
    engine.AddSystem<Physics2DSystem>();
    engine.AddSystem<AnimatorSystem>();
    // The stand-in SDKs deliver their callbacks in the platform-callback phase.
    engine.AddSystem<AdAgent>(engine);
    // Those of the four that override the callback phase run in it in the order of these lines:
    // AdAgent, SocialKit, AttributionKit, then JavaBridge.
    engine.AddSystem<SocialKit>(engine);
    engine.AddSystem<AttributionKit>();
    engine.AddSystem<java::JavaBridge>(engine.GetPlatform().IsHeadless());
    // Like the UI system and the Java bridge, it gets the headless flag as a constructor argument,
    // so the platform must know its mode by now.
    engine.AddSystem<AudioSystem>(engine.GetPlatform().IsHeadless());
    // Rendering stays last: it draws what every other system left for this frame.
    engine.AddSystem<RenderSystem>(RenderSystem::MakeBackend(engine));
}

}  // namespace engine
