#pragma once

#include "engine/core/Handle.h"
#include "engine/tasks/FrameTask.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Camera;
class Collider;
class Engine;
class SceneObject;
class PositionNode;
struct Contact;

// A piece of behaviour on a scene object. The engine calls its hooks at fixed moments of the
// frame (see Engine::RunFrame); each hook runs only while the component is enabled and its
// object is active in the hierarchy, except OnCreate, which runs once when the object is
// first active, even for a component that starts disabled.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *m_owner; }
    PositionNode& Node() const;
    const std::string& Name() const;
    // The registered type name, for messages and tools.
    const std::string& TypeName() const { return m_typeName; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return m_destroyPending; }

    // Starts a frame task owned by this component: it runs to its first wait at once and
    // ends with the component.
    TaskHandle StartTask(FrameTask task);
    void StopTask(const TaskHandle& task);
    void StopAllTasks();

    // Requests destruction of this component at the end of the frame.
    void Destroy();

    // Makes a component of type T that knows whether T listens for camera draws (below).
    // Scene objects and the component registry make every component through here.
    template <typename T, typename... Args>
    static std::unique_ptr<T> Make(Args&&... args);

    // Whether this component's type overrides OnBeforeCameraDraw (its own or a base's below
    // Component). A run that draws nothing culls only the renderers of objects with such a
    // component, since every other hook call would do nothing. True for components not made
    // through Make, so that they are never skipped.
    bool HearsCameraDraws() const { return m_hearsCameraDraws; }

    // The per-frame hooks its type overrides, as bits (all set for components not made
    // through Make): the engine's passes skip components whose hook would do nothing.
    static constexpr std::uint8_t kPhysicsStepHook = 1, kFrameHook = 2, kLateFrameHook = 4,
                                  kAllFrameHooks = kPhysicsStepHook | kFrameHook | kLateFrameHook;
    static constexpr std::size_t kFrameHookCount = 3;
    std::uint8_t FrameHooks() const { return m_frameHooks; }

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnBeforeFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnContactBegin(const Contact& /*contact*/) {}
    virtual void OnContactStay(const Contact& /*contact*/) {}
    virtual void OnContactEnd(const Contact& /*contact*/) {}
    virtual void OnBeforeCameraDraw(Camera& /*camera*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // Whether enabling or disabling this component is a change of the hierarchy for those who
    // watch its revision; a type that tells its one watcher itself (in OnActivate and
    // OnDeactivate) says no, so that its toggles do not look like a reshaped hierarchy.
    virtual bool EnablingChangesHierarchy() const { return true; }

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* m_owner = nullptr;
    std::string m_typeName;
    bool m_enabled = true;
    bool m_created = false;   // OnCreate has run
    bool m_started = false;   // OnBeforeFirstFrame has run
    bool m_activeCalled = false;  // between OnActivate and OnDeactivate
    bool m_destroyPending = false;
    bool m_hearsCameraDraws = true;
    std::uint8_t m_frameHooks = kAllFrameHooks;
    std::size_t m_engineIndex = 0;  // slot in the engine's component list
    std::array<std::size_t, kFrameHookCount> m_hookedIndex{};  // slots in the engine's lists per frame hook
};

// True when T or one of its bases below Component declares OnBeforeCameraDraw. The member
// pointer names the class that declares the function T finds; a declaration that T cannot
// reach from here (made private or protected) also counts as one.
template <typename T>
constexpr bool OverridesCameraDraw() {
    if constexpr (requires { &T::OnBeforeCameraDraw; }) {
        return !std::is_same_v<decltype(&T::OnBeforeCameraDraw), void (Component::*)(Camera&)>;
    } else {
        return true;
    }
}

// Component::kPhysicsStepHook, kFrameHook and kLateFrameHook for the hooks T overrides
// (found as OverridesCameraDraw finds its hook).
template <typename T>
constexpr std::uint8_t OverriddenFrameHooks() {
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::OnPhysicsStep; }) {
        if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) hooks |= Component::kPhysicsStepHook;
    } else {
        hooks |= Component::kPhysicsStepHook;
    }
    if constexpr (requires { &T::OnFrame; }) {
        if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= Component::kFrameHook;
    } else {
        hooks |= Component::kFrameHook;
    }
    if constexpr (requires { &T::OnLateFrame; }) {
        if (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) hooks |= Component::kLateFrameHook;
    } else {
        hooks |= Component::kLateFrameHook;
    }
    return hooks;
}

template <typename T, typename... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->m_hearsCameraDraws = OverridesCameraDraw<T>();
    component->m_frameHooks = OverriddenFrameHooks<T>();
    return component;
}

}  // namespace engine
