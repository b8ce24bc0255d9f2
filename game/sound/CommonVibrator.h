#pragma once

namespace game {

// The game's vibration: a short buzz, at most once per IntervalTime of game time.
class CommonVibrator {
public:
    static constexpr float IntervalTime = 0.1f;  // seconds of game time
    static constexpr long kOneShotMilliseconds = 80;

    // Vibrates for 80 ms at the default amplitude unless the last vibration started less than
    // IntervalTime ago (game time follows the time scale; the first 0.1 s count as too soon).
    static void OneShot();

    // Tests only: back to the state at start.
    static void ResetForTests() { _lastTime = 0.0f; }

private:
    inline static float _lastTime = 0.0f;  // game time of the last vibration
};

}  // namespace game
