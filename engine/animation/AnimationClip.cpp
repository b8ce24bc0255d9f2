/*
 * Turns a track's keys into one value for a given time, with a binary search that relies on the
 * keys being in ascending order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The search yields the first key later than time; the early returns above leave a key on both
    // sides of it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& after = *next;
    const Keyframe& before = *(next - 1);
    bool holds = step || property == AnimatedProperty::Active;
    if (holds || after.time <= before.time) return before.value;
    float t = (time - before.time) / (after.time - before.time);
    return before.value + (after.value - before.value) * t;
}

}  // namespace engine
