/*
 * Plays a controller's states: a requested state waits as its layer's pending entry until Update
 * makes it current, moves the layer's clock on, writes the sampled track values to the scene and
 * then calls the clip events passed. A layer's runtime sits at the same index as its controller
 * layer, so the two lists must be rebuilt together. Track targets are found by path and reused
 * until the state or the hierarchy revision changes. Event handlers may destroy the animator, so
 * the event loops hold a handle to it and stop once it is empty.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"

#include <cmath>

namespace engine {

namespace {

// Counts cycles without wrapping: 3 s into a 2 s clip gives 1.5. A clip without length would
// divide by zero, so it reads 0 at its start and 1 as soon as time has passed.
float NormalizedTime(const AnimatorState& state, double time) {
    if (state.clip.length <= 0.0f) return time > 0.0 ? 1.0f : 0.0f;
    return static_cast<float>(time / state.clip.length);
}

template <typename T>
Handle<T> ComponentOf(SceneObject* object) {
    return Handle<T>(object ? object->GetComponent<T>() : nullptr);
}

// The object's graphic, canvas group and layout rect are passed in, each or nullptr.
void ApplyValue(SceneObject& target, Graphic* graphic, CanvasGroup* group, LayoutRect* rect, AnimatedProperty property,
                const glm::vec4& value) {
    switch (property) {
        case AnimatedProperty::Color:
            if (graphic) graphic->SetColor(value);
            break;
        case AnimatedProperty::Alpha:
            // A canvas group takes precedence; without one, only the graphic's alpha channel is
            // replaced, so a colour set elsewhere keeps its r, g and b.
            if (group) {
                group->SetAlpha(value.x);
            } else if (graphic) {
                glm::vec4 color = graphic->Color();
                color.a = value.x;
                graphic->SetColor(color);
            }
            break;
        case AnimatedProperty::Position:
            if (rect) {
                rect->SetAnchoredPosition(glm::vec2(value));
            } else {
                target.Node().SetLocalPosition(glm::vec3(value));
            }
            break;
        case AnimatedProperty::Scale:
            if (target.Node().LocalScale() != glm::vec3(value)) target.Node().SetLocalScale(glm::vec3(value));
            break;
        case AnimatedProperty::Rotation: target.Node().SetLocalEulerDegrees(glm::vec3(value)); break;
        // Keys hold 0 or 1 for this property and are never blended, so the threshold only turns
        // the float back into a flag.
        case AnimatedProperty::Active: target.SetActive(value.x >= 0.5f); break;
    }
}

// Counts the hierarchy's changes; without a running engine every update looks anew.
std::optional<std::uint64_t> HierarchyRevision() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return std::nullopt;
    return engine->Scenes().HierarchyRevision();
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    std::int32_t hash = AnimatorNameHash(name);
    return hash == fullPathHash || hash == shortNameHash;
}

void Animator::Describe(ComponentDescriptor<Animator>& d) {
    d.Custom("controller",
             [](Animator& animator, const Json& json, LoadContext& context) {
                 // A string is the path of a shared controller resource; other JSON is parsed on
                 // the spot as an inline controller.
                 if (json.is_string()) {
                     std::string path = json.get<std::string>();
                     auto controller = context.resources ? context.resources->Load<AnimatorController>(path) : nullptr;
                     if (!controller) context.Fail("animator controller '" + path + "' not found");
                     animator.SetController(std::move(controller));
                     return;
                 }
                 animator.SetController(AnimatorController::Parse(json, context));
             })
        .Field("speed", &Animator::m_speed)
        .Field("unscaledTime", &Animator::m_unscaledTime);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    ResetLayers();
}

// Clearing the runtimes also drops their bound targets, whose state pointers lead into a
// controller's layers. The state is set at once, besides being pending, so that
// GetCurrentStateInfo has a valid index before the first update.
void Animator::ResetLayers() {
    m_layers.clear();
    if (!m_controller) return;
    for (const AnimatorLayer& layer : m_controller->layers) {
        LayerRuntime runtime;
        runtime.state = layer.defaultState;
        runtime.pending = std::make_pair(layer.defaultState, 0.0f);  // entered (events, first look) at the first update
        m_layers.push_back(runtime);
    }
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int state = -1;
    // A bad layer and an unknown name both leave state at -1, so the branch below reports either;
    // the layer is checked before it is used as an index.
    if (m_controller && layer >= 0 && layer < LayerCount()) state = m_controller->layers[static_cast<std::size_t>(layer)].Find(stateName);
    if (state < 0) {
        Log::ErrorFormat(fmt::runtime(kStateNotFoundFormat), stateName, layer);
        return;
    }
    RequestPlay(layer, state, normalizedTime);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    int state = -1;
    // FindHash accepts the hash of the bare state name as well as that of the layer-qualified
    // name.
    if (m_controller && layer >= 0 && layer < LayerCount()) state = m_controller->layers[static_cast<std::size_t>(layer)].FindHash(stateHash);
    if (state < 0) {
        Log::ErrorFormat(fmt::runtime(kStateNotFoundFormat), stateHash, layer);
        return;
    }
    RequestPlay(layer, state, normalizedTime);
}

// Expects a layer and state already checked by Play. There is one pending slot per layer, so the
// last request before an update wins; one made before the first update replaces the default
// state's entry, and that state is then never entered.
void Animator::RequestPlay(int layer, int state, float normalizedTime) {
    m_layers[static_cast<std::size_t>(layer)].pending = std::make_pair(state, normalizedTime);
}

bool Animator::HasPendingPlay(int layer) const {
    return layer >= 0 && layer < LayerCount() && m_layers[static_cast<std::size_t>(layer)].pending.has_value();
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    // A missing controller or layer gives the default info, with zero hashes and no length.
    if (!m_controller || layer < 0 || layer >= LayerCount()) return info;
    const LayerRuntime& runtime = m_layers[static_cast<std::size_t>(layer)];
    const AnimatorState& state = m_controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(runtime.state)];
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.shortNameHash;
    info.normalizedTime = NormalizedTime(state, runtime.time);
    info.length = state.clip.length;
    info.speed = state.speed;
    info.loop = state.clip.loop;
    return info;
}

void Animator::Update(float deltaSeconds) {
    Handle<Animator> self(this);
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        UpdateLayer(i, deltaSeconds);
        if (!self) return;  // an event handler removed the animator
    }
}

// Enters a pending state if there is one, then advances it by this frame's time in the same
// update, so an entered state is already one step past its requested time when its tracks are
// written.
void Animator::UpdateLayer(std::size_t index, float deltaSeconds) {
    LayerRuntime& runtime = m_layers[index];
    const AnimatorLayer& layer = m_controller->layers[index];
    runtime.entered = false;
    if (runtime.pending) {
        runtime.state = runtime.pending->first;
        // The request is a fraction of the clip: 0.5 of a 4 s clip starts at 2 s. A clip without
        // length starts at 0.
        runtime.time = static_cast<double>(runtime.pending->second) * layer.states[static_cast<std::size_t>(runtime.state)].clip.length;
        runtime.pending.reset();
        runtime.entered = true;
    }
    const AnimatorState& state = layer.states[static_cast<std::size_t>(runtime.state)];
    double from = runtime.time;
    runtime.time += static_cast<double>(deltaSeconds) * m_speed * state.speed;
    double to = runtime.time;
    // Tracks go first so that event handlers see the objects as this update leaves them. Events
    // must stay last: a handler may destroy this animator, after which its members cannot be
    // touched.
    ApplyTracks(runtime, state, to);
    FireEvents(state, from, to, runtime.entered);
}

void Animator::ApplyTracks(LayerRuntime& runtime, const AnimatorState& state, double time) {
    double length = state.clip.length;
    double local = time;
    // Folds the running time into the clip. For a looping 2 s clip, 5 s shows 1 s, 4 s shows the
    // end at 2 s, and -0.5 s, reached with a negative speed, shows 1.5 s. Without looping, 5 s
    // stays at 2 s.
    if (length > 0.0) {
        local = state.clip.loop ? std::fmod(time, length) : std::min(time, length);
        if (local < 0.0) local += length;
        // A loop that lands exactly on its end shows the end, not the start.
        if (state.clip.loop && local == 0.0 && time > 0.0) local = length;
    }
    BoundTracks& bound = runtime.bound;
    for (std::size_t i = 0; i < state.clip.tracks.size(); ++i) {
        // Checked before each track: writing one (activating an object) may reshape the hierarchy.
        std::optional<std::uint64_t> revision = HierarchyRevision();
        // Binding again in mid-loop keeps index i valid, because the targets are always rebuilt in
        // track order. Without a revision to compare, the targets are looked up before every
        // track.
        if (bound.state != &state || !revision || *revision != bound.revision) BindTracks(bound, state);
        const AnimationTrack& track = state.clip.tracks[i];
        const TrackTarget& target = bound.targets[i];
        SceneObject* object = target.object.Get();
        if (object == nullptr) continue;
        ApplyValue(*object, target.graphic.Get(), target.group.Get(), target.rect.Get(), track.property,
                   track.Sample(static_cast<float>(local)));
    }
}

void Animator::BindTracks(BoundTracks& bound, const AnimatorState& state) const {
    bound.state = &state;
    bound.revision = HierarchyRevision().value_or(0);
    bound.targets.clear();
    // A path that finds nothing still adds an entry with empty handles; skipping it would shift
    // the later targets onto the wrong tracks. The object is looked for again at the next
    // rebinding.
    for (const AnimationTrack& track : state.clip.tracks) {
        SceneObject* object = track.path.empty() ? &Owner() : Owner().Find(track.path);
        bound.targets.push_back({Handle<SceneObject>(object), ComponentOf<Graphic>(object), ComponentOf<CanvasGroup>(object),
                                 ComponentOf<LayoutRect>(object)});
    }
}

// Calls the events between from and to, cycle by cycle. With a looping 2 s clip, an event at 0.5 s
// and a step from 1.9 to 2.6, cycles 0 and 1 are tried: 0.5 is already past, 2.5 fires. A clip
// that does not loop has only cycle 0, so its events do not repeat while time runs on. Time
// running backwards calls nothing.
void Animator::FireEvents(const AnimatorState& state, double from, double to, bool inclusiveStart) {
    if (state.clip.events.empty() || to < from) return;
    double length = state.clip.length;
    bool loops = state.clip.loop && length > 0.0f;
    int firstCycle = loops ? static_cast<int>(std::floor(from / length)) : 0;
    int lastCycle = loops ? static_cast<int>(std::floor(to / length)) : 0;
    Handle<Animator> self(this);
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const ClipEvent& event : state.clip.events) {
            double at = static_cast<double>(event.time) + cycle * length;
            // The start is left out because the previous update's end already covered it, and an
            // event there would fire twice. A state just entered has no previous update, so its
            // start counts; otherwise an event at time 0 would be lost.
            bool passed = (at > from || (inclusiveStart && at == from)) && at <= to;
            if (!passed) continue;
            CallEvent(state, event);
            if (!self) return;
        }
    }
}

void Animator::CallEvent(const AnimatorState& state, const ClipEvent& event) {
    ComponentRegistry& registry = Engine::Current().Registry();
    // Receivers are gathered as handles before any call, since an operation may add or remove
    // components and so disturb the list being walked.
    std::vector<Handle<Component>> receivers;
    for (const auto& component : Owner().Components()) {
        if (component->IsDestroyPending() || !component->Enabled()) continue;
        if (!event.component.empty() && registry.NameOf(*component) != event.component) continue;
        receivers.emplace_back(component.get());
    }
    bool received = false;
    for (const auto& handle : receivers) {
        // The handle is tested again because an earlier receiver may have destroyed this one. The
        // loop does not stop at the first success: every gathered component gets the call, and the
        // error is logged only if none took it.
        if (Component* receiver = handle.Get(); receiver && registry.Invoke(*receiver, event.operation, event.argument)) {
            received = true;
        }
    }
    if (!received) Log::ErrorFormat(fmt::runtime(kNoReceiverFormat), event.operation, state.name);
}

void Animator::OnCreate() {
    // Layers that already exist are kept, so a Play requested before creation is not thrown away
    // by a reset.
    if (m_layers.empty() && m_controller) ResetLayers();
}

void Animator::OnActivate() {
    if (auto* system = Engine::Current().System<AnimatorSystem>()) system->Add(*this);
}

// Only the updates stop: the layers keep their time and pending requests, so a reactivated
// animator carries on where it stood.
void Animator::OnDeactivate() {
    if (auto* system = Engine::Current().System<AnimatorSystem>()) system->Remove(*this);
}

}  // namespace engine
