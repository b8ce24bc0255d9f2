#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What an animator reports about the state current on a layer.
struct AnimatorStateInfo {
    std::int32_t fullPathHash = 0;
    std::int32_t shortNameHash = 0;
    // 0 at the state's start, 1 at the end of its first cycle, above 1 after that (it keeps
    // counting for non-looping states too, while their look holds at the end).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one cycle at speed 1
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    bool IsName(std::string_view name) const;
};

// Plays the states of a controller on its object and its children. Each layer has one
// current state (the layer's default state at first); Play asks for a state, which becomes
// current at the animator's next update, at the normalized time asked for. Every update
// (in the animator phase of the frame, on scaled time unless unscaledTime) advances each
// layer by delta × speed × the state's speed, writes the sampled tracks and calls the clip
// events passed. A disabled animator, or one on an inactive object, stands still.
//
// Content: {"type": "Animator", "controller": "Path/Of/Controller" or {inline controller},
//           "speed": 1, "unscaledTime": false} (the controller format: AnimatorController).
class CanvasGroup;
class Graphic;
class LayoutRect;
class SceneObject;

class Animator : public Component {
public:
    static constexpr const char* kStateNotFoundFormat = "Animator.Play: no state '{0}' on layer {1}";
    static constexpr const char* kNoReceiverFormat = "animation event '{0}' of state '{1}' has no receiver";

    static void Describe(ComponentDescriptor<Animator>& d);

    const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }
    // Replaces the controller; every layer restarts in its default state.
    void SetController(std::shared_ptr<AnimatorController> controller);

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool UnscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }
    int LayerCount() const { return static_cast<int>(m_layers.size()); }

    // Asks for a state by name (or by hash) on a layer, from normalizedTime; it becomes
    // current at the next update. An unknown state or layer is logged and ignored.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(std::int32_t stateHash, int layer = 0, float normalizedTime = 0.0f);
    // The state current on a layer now (a requested state only after the next update).
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // Whether a Play waits for the next update on this layer.
    bool HasPendingPlay(int layer = 0) const;

    // Advances by deltaSeconds of time (the animator system calls this every frame).
    void Update(float deltaSeconds);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    // What one track writes to, found by its path and kept while the hierarchy keeps its shape.
    struct TrackTarget {
        Handle<SceneObject> object;
        Handle<Graphic> graphic;
        Handle<CanvasGroup> group;
        Handle<LayoutRect> rect;
    };
    // The targets of the tracks of one state, in track order.
    struct BoundTracks {
        const AnimatorState* state = nullptr;
        std::uint64_t revision = 0;
        std::vector<TrackTarget> targets;
    };

    struct LayerRuntime {
        int state = -1;
        double time = 0.0;  // seconds into the state at its own pace (double: frame steps add up exactly enough)
        std::optional<std::pair<int, float>> pending;  // state index, normalized time
        bool entered = false;  // the state became current in this update
        BoundTracks bound;
    };

    void ResetLayers();
    void RequestPlay(int layer, int state, float normalizedTime);
    void UpdateLayer(std::size_t index, float deltaSeconds);
    void ApplyTracks(LayerRuntime& runtime, const AnimatorState& state, double time);
    // Finds the state's track targets again when the state or the hierarchy changed.
    void BindTracks(BoundTracks& bound, const AnimatorState& state) const;
    void FireEvents(const AnimatorState& state, double from, double to, bool inclusiveStart);
    void CallEvent(const AnimatorState& state, const ClipEvent& event);

    std::shared_ptr<AnimatorController> m_controller;
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
    std::vector<LayerRuntime> m_layers;
};

}  // namespace engine
