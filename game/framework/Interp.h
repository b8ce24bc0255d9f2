#pragma once

namespace game {

// Easing curves of t (normally 0..1, not clamped).
class Interp {
public:
    static float EaseIn(float a_value) { return a_value * a_value; }
    static float EaseOut(float a_value) { return 1.0f - (1.0f - a_value) * (1.0f - a_value); }
    // 3t² − 2t³, written in this order of operations.
    static float EaseInOut(float a_value) {
        return a_value * 3.0f * a_value + a_value * -2.0f * a_value * a_value;
    }
};

}  // namespace game
