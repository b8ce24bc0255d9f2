#pragma once

#include "engine/platform/java/JavaClass.h"
#include "engine/platform/java/JavaObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Android's vibrator service through the engine's Java bridge: one-shot and waveform
// vibrations, through VibrationEffect from API level 26 and the older duration and
// pattern calls below it (the level is read again at every call). A lazily created
// singleton that lives for the run. Bridge failures are not caught: every operation
// passes the bridge's JavaException on to its caller.
class VibrationAndroid {
public:
    static constexpr int kVibrationEffectApiLevel = 26;
    static constexpr const char* kPlayerActivityClass = "com.roadwheel.player.PlayerActivity";
    static constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
    static constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";

    // Creates the singleton on first use: finds the activity and the vibrator service, and
    // from API level 26 the effect class and its default amplitude.
    static VibrationAndroid& Instance();

    void CreateOneShot(std::int64_t milliseconds);
    // The amplitude is ignored below API level 26.
    void CreateOneShot(std::int64_t milliseconds, int amplitude);
    void CreateWaveform(const std::vector<std::int64_t>& timings, int repeat);
    // The amplitudes are ignored below API level 26.
    void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes, int repeat);
    // Builds an effect with the named static factory of VibrationEffect and vibrates with it.
    void CreateVibrationEffect(const std::string& function, const engine::java::JavaArgs& args);
    void OldVibrate(std::int64_t milliseconds);
    void OldVibrate(const std::vector<std::int64_t>& pattern, int repeat);
    bool HasVibrator();
    // False below API level 26.
    bool HasAmplituideControl();
    void Cancel();
    // The device's API level, read through a fresh class proxy each time.
    int getSDKInt();
    // True when the bridge reaches a real Android device (false with the desktop stand-in).
    bool isAndroid();
    int GetDefaultAmplitude() const;

    // Tests only: forgets the singleton and its proxies so the next Instance starts afresh.
    static void DestroyInstanceForTests();

private:
    VibrationAndroid() = default;
    void Create();

    inline static std::unique_ptr<VibrationAndroid> instance;
    inline static std::unique_ptr<engine::java::JavaClass> playerActivityClass;
    inline static std::unique_ptr<engine::java::JavaObject> vibrator;
    inline static std::unique_ptr<engine::java::JavaObject> currentActivity;
    inline static std::unique_ptr<engine::java::JavaClass> vibrationEffectClass;
    inline static int defaultAmplitude = 0;
};

}  // namespace game
