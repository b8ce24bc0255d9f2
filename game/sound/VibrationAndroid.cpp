/*
 * Drives the Android vibrator by calling Java methods by name through proxies. Instance runs
 * Create, which fills the static proxies, and the vibrator calls rely on that having happened.
 * Each vibration request then compares the API level with kVibrationEffectApiLevel and goes
 * through CreateVibrationEffect or to an OldVibrate overload.
 */
#include "game/sound/VibrationAndroid.h"

#include "engine/platform/java/JavaBridge.h"

namespace game {

using engine::java::JavaArgs;
using engine::java::JavaClass;
using engine::java::JavaObject;

VibrationAndroid& VibrationAndroid::Instance() {
    if (!instance) {
        // Kept only once creation has fully succeeded; a failure reaches the caller.
        std::unique_ptr<VibrationAndroid> created(new VibrationAndroid());
        // If this throws, instance stays null and the next Instance call tries again. Proxies
        // already assigned are static, so they survive the failure and are replaced by that
        // attempt.
        created->Create();
        instance = std::move(created);
    }
    return *instance;
}

void VibrationAndroid::Create() {
    playerActivityClass = std::make_unique<JavaClass>(kPlayerActivityClass);
    currentActivity = std::make_unique<JavaObject>(playerActivityClass->GetStatic<JavaObject>("currentActivity"));
    vibrator = std::make_unique<JavaObject>(currentActivity->Call<JavaObject>("getSystemService", {std::string("vibrator")}));
    // VibrationEffect does not exist below level 26, so opening it there would fail. The class
    // proxy then stays null and defaultAmplitude keeps its 0.
    if (getSDKInt() < kVibrationEffectApiLevel) return;
    vibrationEffectClass = std::make_unique<JavaClass>(kVibrationEffectClass);
    defaultAmplitude = vibrationEffectClass->GetStatic<int>("DEFAULT_AMPLITUDE");
}

void VibrationAndroid::CreateOneShot(std::int64_t milliseconds) {
    if (getSDKInt() < kVibrationEffectApiLevel) {
        OldVibrate(milliseconds);
        return;
    }
    // Passes to the overload with an amplitude, which reads the API level once more.
    CreateOneShot(milliseconds, defaultAmplitude);
}

void VibrationAndroid::CreateOneShot(std::int64_t milliseconds, int amplitude) {
    if (getSDKInt() < kVibrationEffectApiLevel) {
        OldVibrate(milliseconds);
        return;
    }
    CreateVibrationEffect("createOneShot", {milliseconds, std::int32_t{amplitude}});
}

// The timings alternate between off and on, starting with off, and repeat is the index to loop
// from, or -1 for none. {0, 80, 50, 80} with -1 buzzes 80 ms, rests 50 ms and buzzes 80 ms, once.
// The older pattern call reads both values the same way, so they pass through unchanged.
void VibrationAndroid::CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    if (getSDKInt() < kVibrationEffectApiLevel) {
        OldVibrate(timings, repeat);
        return;
    }
    CreateVibrationEffect("createWaveform", {timings, std::int32_t{repeat}});
}

// Amplitudes pair with timings by index, so both lists need the same length.
void VibrationAndroid::CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes,
                                      int repeat) {
    if (getSDKInt() < kVibrationEffectApiLevel) {
        OldVibrate(timings, repeat);
        return;
    }
    CreateVibrationEffect("createWaveform", {timings, amplitudes, std::int32_t{repeat}});
}

void VibrationAndroid::CreateVibrationEffect(const std::string& function, const JavaArgs& args) {
    // This method is public and can be called below level 26, where Create leaves the class proxy
    // null. The test turns that into an exception instead of a null dereference.
    if (!vibrationEffectClass) {
        throw engine::java::JavaException("android.os.VibrationEffect was not opened (API level below 26 at creation)");
    }
    JavaObject effect = vibrationEffectClass->CallStatic<JavaObject>(function, args);
    vibrator->Call("vibrate", {effect.Box()});
}

void VibrationAndroid::OldVibrate(std::int64_t milliseconds) { vibrator->Call("vibrate", {milliseconds}); }

void VibrationAndroid::OldVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    vibrator->Call("vibrate", {pattern, std::int32_t{repeat}});
}

bool VibrationAndroid::HasVibrator() { return vibrator->Call<bool>("hasVibrator"); }

bool VibrationAndroid::HasAmplituideControl() {
    // hasAmplitudeControl was added to the Java class at level 26, so the call must not be made on
    // older devices.
    if (getSDKInt() < kVibrationEffectApiLevel) return false;
    return vibrator->Call<bool>("hasAmplitudeControl");
}

void VibrationAndroid::Cancel() { vibrator->Call("cancel"); }

int VibrationAndroid::getSDKInt() {
    // The proxy is released when it goes out of scope, also when the read throws.
    JavaClass version(kBuildVersionClass);
    int level = version.GetStatic<int>("SDK_INT");
    version.Release();
    return level;
}

bool VibrationAndroid::isAndroid() { return engine::java::JavaBridge::CurrentRuntime()->IsAndroid(); }

int VibrationAndroid::GetDefaultAmplitude() const { return defaultAmplitude; }

// The proxies are static, so destroying the instance would not free them. Each is reset here, and
// the amplitude too, because a later Create below level 26 would leave the old effect class and
// amplitude in place.
void VibrationAndroid::DestroyInstanceForTests() {
    instance.reset();
    vibrationEffectClass.reset();
    vibrator.reset();
    currentActivity.reset();
    playerActivityClass.reset();
    defaultAmplitude = 0;
}

}  // namespace game
