#pragma once

namespace engine {

class Engine;

// A subsystem of the engine (physics, animators, UI events, rendering, sound) that takes
// part in the frame at the phases Engine::RunFrame names. Systems run in the order added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After platform events and input: UI pointer events.
    virtual void OnInput(Engine&) {}
    // After input: the stand-in SDKs deliver the callbacks they queued since the last frame.
    virtual void OnPlatformCallbacks(Engine&) {}
    // Inside each physics step, after the components' physics-step hooks.
    virtual void OnStepWorld(Engine&, float /*stepSeconds*/) {}
    // Inside each physics step, after the world step: trigger and contact events.
    virtual void OnPhysicsEvents(Engine&) {}
    // After frame tasks: animators.
    virtual void OnAnimate(Engine&, float /*deltaSeconds*/) {}
    // After the after-all-updates hooks: cameras, then UI canvases.
    virtual void OnRender(Engine&) {}
    // At the very end of the frame, after pending destruction.
    virtual void OnEndFrame(Engine&) {}
};

}  // namespace engine
