#pragma once

#include "engine/platform/java/ControllerRumble.h"
#include "engine/platform/java/JavaRuntime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::java {

enum class JavaCallKind { OpenClass, ReleaseClass, GetStatic, CallStatic, Call, ReleaseObject };

// One operation the stand-in runtime was asked for, recorded before it ran (failed ones too).
struct JavaCall {
    JavaCallKind kind = JavaCallKind::Call;
    std::string className;  // the class, or the class of the object called
    std::string member;     // field or method; empty for opening and releasing
    JavaArgs arguments;

    // "call android.os.Vibrator.vibrate(80L)", "get android.os.Build$VERSION.SDK_INT".
    std::string Text() const;
};

// The desktop stand-in for the Android runtime: exactly the classes and members the game's
// vibration uses, with Android's argument rules and exceptions. It records every call for
// tests; the API level is settable; with rumbleController (windowed runs) a vibration
// rumbles a game controller that can rumble.
class DesktopAndroidRuntime : public JavaRuntime {
public:
    static constexpr const char* kPlayerActivityClass = "com.roadwheel.player.PlayerActivity";
    static constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
    static constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
    static constexpr const char* kActivityClass = "android.app.Activity";
    static constexpr const char* kVibratorClass = "android.os.Vibrator";
    static constexpr const char* kVibratorService = "vibrator";
    static constexpr int kDefaultAmplitude = -1;    // VibrationEffect.DEFAULT_AMPLITUDE
    static constexpr int kEffectApiLevel = 26;      // first level with VibrationEffect
    static constexpr int kDefaultSdkInt = 30;

    explicit DesktopAndroidRuntime(bool rumbleController = false);

    int SdkInt() const { return m_sdkInt; }
    void SetSdkInt(int level) { m_sdkInt = level; }
    void SetHasVibrator(bool has) { m_hasVibrator = has; }
    void SetHasAmplitudeControl(bool has) { m_hasAmplitudeControl = has; }
    // Makes every later use of this member throw a JavaException with the message (tests).
    void FailMember(const std::string& member, const std::string& message) { m_failures[member] = message; }

    const std::vector<JavaCall>& Calls() const { return m_calls; }
    std::vector<std::string> CallTexts() const;
    void ClearCalls() { m_calls.clear(); }
    std::size_t OpenClassCount() const { return m_classes.size(); }
    std::size_t LiveObjectCount() const { return m_objects.size(); }

    bool IsAndroid() const override { return false; }
    JavaClassId OpenClass(const std::string& className) override;
    void ReleaseClass(JavaClassId classId) override;
    JavaValue GetStatic(JavaClassId classId, const std::string& field) override;
    JavaValue CallStatic(JavaClassId classId, const std::string& method, const JavaArgs& arguments) override;
    JavaValue Call(JavaObjectRef object, const std::string& method, const JavaArgs& arguments) override;
    void ReleaseObject(JavaObjectRef object) override;

private:
    // A Java object of the stand-in: the activity, the vibrator or a vibration effect.
    struct StandInObject {
        std::string className;
        float strength = 1.0f;          // effects: rumble strength 0..1
        std::uint32_t durationMs = 0;   // effects: rumble length
    };

    void Record(JavaCallKind kind, const std::string& className, const std::string& member, const JavaArgs& arguments);
    void CheckFailure(const std::string& member) const;
    bool KnowsClass(const std::string& className) const;
    const std::string& ClassOf(JavaClassId classId) const;
    StandInObject& ObjectOf(JavaObjectRef object);
    JavaObjectRef NewObject(StandInObject object);

    JavaValue ActivityCall(const std::string& method, const JavaArgs& arguments);
    JavaValue VibratorCall(const std::string& method, const JavaArgs& arguments);
    JavaValue VibrationEffectCall(const std::string& method, const JavaArgs& arguments);
    JavaValue CreateOneShot(const JavaArgs& arguments);
    JavaValue CreateWaveform(const JavaArgs& arguments);
    void VibrateWithEffect(JavaObjectRef effect);

    bool m_rumbleController;
    ControllerRumble m_rumble;
    int m_sdkInt = kDefaultSdkInt;
    bool m_hasVibrator = true;
    bool m_hasAmplitudeControl = true;
    std::map<std::string, std::string> m_failures;
    std::vector<JavaCall> m_calls;
    std::map<JavaClassId, std::string> m_classes;
    std::map<std::uint64_t, StandInObject> m_objects;
    std::uint64_t m_nextId = 1;
};

}  // namespace engine::java
