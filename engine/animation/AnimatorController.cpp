/*
 * Reads animator controllers from JSON, inline or from resource files, into layers of states with
 * their clips. Reading descends from layer to state to track and event, and one LoadContext is
 * passed all the way down, its field path growing on the way so that an error names the exact
 * place. Input is checked strictly: unknown fields, missing parts, unordered keys and duplicate
 * state names are failures. The readers establish what playback relies on, such as sorted keys and
 * events, at least one key per track and the name hashes by which states are looked up.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/ResourceFolder.h"

#include <algorithm>

namespace engine {

namespace {

// Runs reader with context.field extended by name, restoring it afterwards.
template <typename F>
void InField(LoadContext& context, const std::string& name, F reader) {
    // Nested calls build up a path such as layers[0].states[1].name. The outer path is copied
    // because context.field itself is overwritten while reader runs.
    std::string outer = context.field;
    context.field = outer.empty() ? name : outer + "." + name;
    reader();
    context.field = outer;
}

// Reports a misspelt field instead of silently ignoring it, with the offending key added to the
// error's path. The object check comes first, so the readers can go on to look up fields by name.
void CheckKeys(const Json& json, std::initializer_list<const char*> allowed, LoadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    for (const auto& [key, value] : json.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
            InField(context, key, [&] { context.Fail("unknown field"); });
        }
    }
}

// Packs a value into the vec4 layout that the animator unpacks: an alpha of 0.25 becomes (0.25, 0,
// 0, 0), and true becomes 1 in x.
glm::vec4 ReadKeyValue(const Json& json, AnimatedProperty property, LoadContext& context) {
    switch (property) {
        case AnimatedProperty::Color: return detail::ReadColor(json, context);
        case AnimatedProperty::Alpha: return glm::vec4(detail::ReadFloat(json, context), 0, 0, 0);
        case AnimatedProperty::Active: {
            bool value = false;
            ReadField(json, value, context);
            return glm::vec4(value ? 1.0f : 0.0f, 0, 0, 0);
        }
        default:
            // Position, scale and rotation take three numbers, or two with z set to 0: [10, 20] is
            // stored as (10, 20, 0, 0).
            if (json.is_array() && json.size() == 2) return glm::vec4(detail::ReadVector<2>(json, context), 0.0f, 0.0f);
            return glm::vec4(detail::ReadVector<3>(json, context), 0.0f);
    }
}

AnimationTrack ReadTrack(const Json& json, LoadContext& context) {
    CheckKeys(json, {"path", "property", "step", "keys"}, context);
    AnimationTrack track;
    if (json.contains("path")) InField(context, "path", [&] { ReadField(json["path"], track.path, context); });
    if (!json.contains("property")) context.Fail("a track needs a property");
    // The property has to be read before the keys, because it decides how each key's value is
    // parsed.
    InField(context, "property", [&] { ReadField(json["property"], track.property, context); });
    if (json.contains("step")) InField(context, "step", [&] { ReadField(json["step"], track.step, context); });
    if (!json.contains("keys") || !json["keys"].is_array() || json["keys"].empty()) {
        context.Fail("a track needs a non-empty array of keys");
    }
    const Json& keys = json["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        InField(context, "keys[" + std::to_string(i) + "]", [&] {
            CheckKeys(keys[i], {"time", "value"}, context);
            if (!keys[i].contains("time") || !keys[i].contains("value")) context.Fail("a key needs a time and a value");
            Keyframe key;
            key.time = detail::ReadFloat(keys[i]["time"], context);
            key.value = ReadKeyValue(keys[i]["value"], track.property, context);
            // Sampling searches the keys by time, so order matters. Equal times are allowed and
            // make a jump: with keys at 0, 1, 1 and 2 s, the value runs towards the first key at 1
            // s and continues from the second.
            if (!track.keys.empty() && key.time < track.keys.back().time) context.Fail("keys must be in time order");
            track.keys.push_back(key);
        });
    }
    return track;
}

ClipEvent ReadEvent(const Json& json, LoadContext& context) {
    CheckKeys(json, {"time", "operation", "component", "int", "float", "string"}, context);
    ClipEvent event;
    if (!json.contains("time") || !json.contains("operation")) context.Fail("an event needs a time and an operation");
    event.time = detail::ReadFloat(json["time"], context);
    ReadField(json["operation"], event.operation, context);
    if (json.contains("component")) ReadField(json["component"], event.component, context);
    // The presence flags add up as integers, so int together with string gives 2 and fails. With
    // none of them, the event keeps its default argument.
    int arguments = static_cast<int>(json.contains("int")) + json.contains("float") + json.contains("string");
    if (arguments > 1) context.Fail("an event takes at most one of int, float and string");
    if (json.contains("int")) {
        int value = 0;
        ReadField(json["int"], value, context);
        event.argument = value;
    } else if (json.contains("float")) {
        event.argument = detail::ReadFloat(json["float"], context);
    } else if (json.contains("string")) {
        std::string value;
        ReadField(json["string"], value, context);
        event.argument = value;
    }
    return event;
}

AnimatorState ReadState(const Json& json, const std::string& layerName, LoadContext& context) {
    CheckKeys(json, {"name", "speed", "length", "loop", "tracks", "events"}, context);
    AnimatorState state;
    if (!json.contains("name")) context.Fail("a state needs a name");
    InField(context, "name", [&] { ReadField(json["name"], state.name, context); });
    if (json.contains("speed")) InField(context, "speed", [&] { ReadField(json["speed"], state.speed, context); });
    if (json.contains("loop")) InField(context, "loop", [&] { ReadField(json["loop"], state.clip.loop, context); });
    // Collects the latest key or event time, which becomes the clip's length when the file gives
    // none.
    float lastTime = 0.0f;
    if (json.contains("tracks")) {
        const Json& tracks = json["tracks"];
        if (!tracks.is_array()) InField(context, "tracks", [&] { context.Fail("expected an array"); });
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            InField(context, "tracks[" + std::to_string(i) + "]", [&] { state.clip.tracks.push_back(ReadTrack(tracks[i], context)); });
            // ReadTrack rejects empty and unordered keys, so the last key exists and is the
            // track's latest.
            lastTime = std::max(lastTime, state.clip.tracks.back().keys.back().time);
        }
    }
    if (json.contains("events")) {
        const Json& events = json["events"];
        if (!events.is_array()) InField(context, "events", [&] { context.Fail("expected an array"); });
        for (std::size_t i = 0; i < events.size(); ++i) {
            InField(context, "events[" + std::to_string(i) + "]", [&] { state.clip.events.push_back(ReadEvent(events[i], context)); });
            lastTime = std::max(lastTime, state.clip.events.back().time);
        }
        // Events may be written in any order, unlike keys. The stable sort keeps events of equal
        // time in file order, which is also the order they are called in.
        std::stable_sort(state.clip.events.begin(), state.clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // Keys up to 1.5 s and an event at 2 s give a length of 2. An explicit length replaces this
    // and may be shorter or longer; with neither tracks nor events it is 0.
    state.clip.length = lastTime;
    if (json.contains("length")) {
        InField(context, "length", [&] {
            ReadField(json["length"], state.clip.length, context);
            if (state.clip.length < 0.0f) context.Fail("a length cannot be negative");
        });
    }
    state.shortNameHash = AnimatorNameHash(state.name);
    // The qualified name, such as Base.Run, tells apart states of the same name on different
    // layers.
    state.fullPathHash = AnimatorNameHash(layerName + "." + state.name);
    return state;
}

AnimatorLayer ReadLayer(const Json& json, std::size_t index, LoadContext& context) {
    CheckKeys(json, {"name", "defaultState", "states"}, context);
    AnimatorLayer layer;
    layer.name = index == 0 ? "Base" : "Layer" + std::to_string(index);
    // The layer's name must be final before its states are read, since it goes into their full
    // path hashes. Unnamed layers are called Base, Layer1, Layer2 and so on by position.
    if (json.contains("name")) InField(context, "name", [&] { ReadField(json["name"], layer.name, context); });
    if (!json.contains("states") || !json["states"].is_array() || json["states"].empty()) {
        context.Fail("a layer needs a non-empty array of states");
    }
    const Json& states = json["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        InField(context, "states[" + std::to_string(i) + "]", [&] {
            AnimatorState state = ReadState(states[i], layer.name, context);
            // Find returns the first match, so a second state of the same name could never be
            // reached by name.
            if (layer.Find(state.name) >= 0) context.Fail("state '" + state.name + "' is defined twice");
            layer.states.push_back(std::move(state));
        });
    }
    // Resolved after the states, because the name is turned into an index into them.
    if (json.contains("defaultState")) {
        InField(context, "defaultState", [&] {
            std::string name;
            ReadField(json["defaultState"], name, context);
            layer.defaultState = layer.Find(name);
            if (layer.defaultState < 0) context.Fail("no state named '" + name + "'");
        });
    }
    return layer;
}

}  // namespace

// The 32-bit FNV-1a hash, relying on unsigned multiplication to wrap. Going through unsigned char
// gives the same result whether char is signed or not; the final cast only reinterprets the bits,
// so hashes can be negative.
std::int32_t AnimatorNameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

int AnimatorLayer::Find(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Both hashes are compared for one state before the next is tried, so if several states match, the
// earliest in the layer wins. As with Find, -1 means no match.
int AnimatorLayer::FindHash(std::int32_t hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].fullPathHash == hash || states[i].shortNameHash == hash) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& json, LoadContext& context) {
    CheckKeys(json, {"layers"}, context);
    if (!json.contains("layers") || !json["layers"].is_array() || json["layers"].empty()) {
        context.Fail("an animator controller needs a non-empty array of layers");
    }
    auto controller = std::make_shared<AnimatorController>();
    const Json& layers = json["layers"];
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // The position in the array is the layer number that Animator.Play takes, and it also
        // supplies the default layer name.
        InField(context, "layers[" + std::to_string(i) + "]", [&] { controller->layers.push_back(ReadLayer(layers[i], i, context)); });
    }
    return controller;
}

void AnimatorController::Register(ResourceFolder& resources) {
    // Files go through the same Parse as inline controllers, so both share one format; the file's
    // name goes into the context.
    resources.RegisterType<AnimatorController>({".json"}, [](const std::filesystem::path& file, ResourceFolder& folder) {
        std::string name = file.filename().string();
        Json json = ContentLoader::Parse(ReadTextFile(file), name);
        LoadContext context{name, "", "", "", {}, &folder};
        return Parse(json, context);
    });
}

}  // namespace engine
