#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceFolder;

// The identity of a name: 32-bit FNV-1a of its bytes, as a signed int.
std::int32_t AnimatorNameHash(std::string_view name);

struct AnimatorState {
    std::string name;
    std::int32_t shortNameHash = 0;  // hash of name
    std::int32_t fullPathHash = 0;   // hash of "<layer name>.<state name>"
    float speed = 1.0f;
    AnimationClip clip;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;  // index of the state a fresh animator starts in

    // The index of a state by name or by either hash, or -1.
    int Find(std::string_view stateName) const;
    int FindHash(std::int32_t hash) const;
};

// The states of an animator by layer, read from content:
//
// {"layers": [{"name": "Base", "defaultState": "Idle", "states": [
//     {"name": "Show", "speed": 1, "length": 1.0, "loop": false,
//      "tracks": [{"path": "Icon", "property": "scale", "step": false,
//                  "keys": [{"time": 0, "value": [0, 0, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}],
//      "events": [{"time": 1.0, "operation": "OnShown", "component": "Effect", "int": 1}]}]}]}
//
// A layer's name defaults to "Base" for the first layer and "Layer<N>" after it; its default
// state to the first. A state's length defaults to its last key or event time. Values:
// color [r,g,b,a] or "#RRGGBBAA", alpha a number, position/scale/rotation [x,y,z] (or [x,y]),
// active true/false. An event has at most one of "int", "float" or "string".
class AnimatorController : public Asset {
public:
    std::vector<AnimatorLayer> layers;

    // Reads a controller description; throws ContentError at the offending field.
    static std::shared_ptr<AnimatorController> Parse(const Json& json, LoadContext& context);
    // Serves controllers from ".json" files of the resource folder.
    static void Register(ResourceFolder& resources);
};

}  // namespace engine
