#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Engine;

// The frame phases a system can take part in, in frame order.
enum class SystemPhase : std::uint8_t { Input, PlatformCallbacks, StepWorld, PhysicsEvents, Animate, Render, EndFrame };
inline constexpr std::size_t kSystemPhaseCount = 7;

// A subsystem of the engine (physics, animators, UI events, rendering, sound) that takes
// part in the frame at the phases Engine::RunFrame names. Systems run in the order added.
// A phase a system leaves as the empty default is noticed on its first call, and the engine
// stops calling the system there (most systems use two or three of the seven phases).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After platform events and input: UI pointer events.
    virtual void OnInput(Engine&) { LeaveOut(SystemPhase::Input); }
    // After input: the stand-in SDKs deliver the callbacks they queued since the last frame.
    virtual void OnPlatformCallbacks(Engine&) { LeaveOut(SystemPhase::PlatformCallbacks); }
    // Inside each physics step, after the components' physics-step hooks.
    virtual void OnStepWorld(Engine&, float /*stepSeconds*/) { LeaveOut(SystemPhase::StepWorld); }
    // Inside each physics step, after the world step: trigger and contact events.
    virtual void OnPhysicsEvents(Engine&) { LeaveOut(SystemPhase::PhysicsEvents); }
    // After frame tasks: animators.
    virtual void OnAnimate(Engine&, float /*deltaSeconds*/) { LeaveOut(SystemPhase::Animate); }
    // After the after-all-updates hooks: cameras, then UI canvases.
    virtual void OnRender(Engine&) { LeaveOut(SystemPhase::Render); }
    // At the very end of the frame, after pending destruction.
    virtual void OnEndFrame(Engine&) { LeaveOut(SystemPhase::EndFrame); }

    // True once the phase's empty default has run: the system has nothing to do there.
    bool LeavesOut(SystemPhase phase) const { return (m_leftOut & Bit(phase)) != 0; }

private:
    static constexpr std::uint8_t Bit(SystemPhase phase) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(phase));
    }
    void LeaveOut(SystemPhase phase) { m_leftOut |= Bit(phase); }

    std::uint8_t m_leftOut = 0;
};

}  // namespace engine
