/*
 * Throttles vibration by game time: after a vibration at 5.0 s, a call at 5.05 s returns and one
 * at 5.2 s passes.
 */
#include "game/sound/CommonVibrator.h"

#include "engine/engine/Engine.h"
#include "game/sound/VibrationAndroid.h"

namespace game {

void CommonVibrator::OneShot() {
    float now = static_cast<float>(engine::Engine::Current().Clock().Time());
    if (now < _lastTime + IntervalTime) return;
    // Stored before the vibration call, so an attempt that throws also uses up the interval.
    _lastTime = now;
    VibrationAndroid::Instance().CreateOneShot(kOneShotMilliseconds);
}

}  // namespace game
