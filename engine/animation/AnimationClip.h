#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

// What a track animates on its object:
//   Color    the colour of the object's image or label (r, g, b, a)
//   Alpha    the opacity: the object's canvas group alpha, else its image's or label's alpha
//   Position the local position (x, y, z); on a layout rectangle, its anchored position (x, y)
//   Scale    the local scale (x, y, z)
//   Rotation the local rotation as Euler degrees (x, y, z); UI turns about z
//   Active   the object's own active flag (a key value of true or false; never blended)
enum class AnimatedProperty { Color, Alpha, Position, Scale, Rotation, Active };

template <>
struct EnumTraits<AnimatedProperty> {
    using P = AnimatedProperty;
    static constexpr std::array values{P::Color, P::Alpha, P::Position, P::Scale, P::Rotation, P::Active};
    static constexpr std::array<std::string_view, 6> names{"color", "alpha", "position", "scale", "rotation", "active"};
};

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    glm::vec4 value{0.0f};
};

// One property of one object (by path from the animator's object; "" is the object itself),
// linear between keys (or holding each key with step), held before the first and after
// the last key.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    bool step = false;
    std::vector<Keyframe> keys;  // ascending time

    glm::vec4 Sample(float time) const;
};

// An operation called at a moment of the clip on the components of the animator's object
// (only on components of the named type when component is set), with an optional argument.
struct ClipEvent {
    float time = 0.0f;
    std::string operation;
    std::string component;
    OperationArgument argument;
};

// A keyframed animation of some length; looping clips repeat.
struct AnimationClip {
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<ClipEvent> events;  // ascending time
};

}  // namespace engine
