/*
 * Drives proxies for Java classes and objects against a desktop runtime that plays the Android
 * side, and checks both the values that come back and the text log of calls the runtime keeps. A
 * class proxy is opened by name, gives out fields and further object proxies, and hands back its
 * handle when it goes out of scope, so the tests count what is still open afterwards. Failed calls
 * arrive as JavaException carrying the Java error text. The last test uses the runtime of a
 * running engine instead of making one.
 */
#include "engine/platform/java/DesktopAndroidRuntime.h"
#include "engine/platform/java/JavaBridge.h"
#include "engine/platform/java/JavaClass.h"
#include "engine/audio/AudioTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine::java;

class JavaBridgeTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so the SDK level, the call log and the
    // open counts start fresh.
    JavaBridgeTest() : runtime(std::make_shared<DesktopAndroidRuntime>()) {}
    std::shared_ptr<DesktopAndroidRuntime> runtime;
};

TEST_F(JavaBridgeTest, StaticFieldsAndTheVibratorServiceAreReachedThroughProxies) {
    runtime->SetSdkInt(28);
    JavaClass version(runtime, "android.os.Build$VERSION");
    EXPECT_EQ(version.GetStatic<int>("SDK_INT"), 28);
    JavaClass player(runtime, DesktopAndroidRuntime::kPlayerActivityClass);
    JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
    JavaObject vibrator = activity.Call<JavaObject>("getSystemService", {std::string("vibrator")});
    EXPECT_TRUE(vibrator.Call<bool>("hasVibrator"));
    // A service this runtime does not offer comes back as a null object, not as an exception, so
    // callers have to test IsNull before they call on it.
    EXPECT_TRUE(activity.Call<JavaObject>("getSystemService", {std::string("camera")}).IsNull());
    JavaClass effects(runtime, "android.os.VibrationEffect");
    EXPECT_EQ(effects.GetStatic<int>("DEFAULT_AMPLITUDE"), -1);
    // The integer widths matter: the duration is a Java long and the amplitude an int. The -1 is
    // the DEFAULT_AMPLITUDE read just before.
    JavaObject effect = effects.CallStatic<JavaObject>("createOneShot", {std::int64_t{80}, std::int32_t{-1}});
    vibrator.Call("vibrate", {effect.Box()});
    // The expected text is built from the same boxed effect, so the test does not depend on how an
    // object is written in the log.
    EXPECT_EQ(runtime->CallTexts().back(), "call android.os.Vibrator.vibrate(" + JavaValueText(effect.Box()) + ")");
}

// One row of the failure table: a call that must throw, and the exact text of its exception. The
// runtime comes both as a reference, for rows that adjust it first, and as the shared pointer that
// proxies are opened on.
struct FailingCall {
    const char* name;
    std::function<void(DesktopAndroidRuntime&, std::shared_ptr<DesktopAndroidRuntime>)> call;
    const char* message;
};

TEST_F(JavaBridgeTest, FailingCallsAreErrorsPassedToTheCaller) {
    // The class proxy is local and gone when this returns, so a row that uses it has only the
    // vibrator object alive when its call throws.
    auto vibratorOf = [](std::shared_ptr<DesktopAndroidRuntime> rt) {
        JavaClass player(rt, DesktopAndroidRuntime::kPlayerActivityClass);
        return player.GetStatic<JavaObject>("currentActivity").Call<JavaObject>("getSystemService", {std::string("vibrator")});
    };
    const FailingCall cases[] = {
        {"unknown class", [](auto&, auto rt) { JavaClass(rt, "android.os.Nothing"); },
         "java.lang.ClassNotFoundException: android.os.Nothing"},
        {"unknown field", [](auto&, auto rt) { JavaClass(rt, "android.os.Build$VERSION").GetStatic<int>("RELEASE_X"); },
         "java.lang.NoSuchFieldError: android.os.Build$VERSION.RELEASE_X"},
        {"wrong field type", [](auto&, auto rt) { JavaClass(rt, "android.os.Build$VERSION").GetStatic<bool>("SDK_INT"); },
         "android.os.Build$VERSION.SDK_INT is a int, not the type asked for"},
        {"int where long is due", [=](auto&, auto rt) { vibratorOf(rt).Call("vibrate", {std::int32_t{80}}); },
         "java.lang.NoSuchMethodError: android.os.Vibrator.vibrate(int)"},
        {"unknown method", [=](auto&, auto rt) { vibratorOf(rt).Call("buzz"); },
         "java.lang.NoSuchMethodError: android.os.Vibrator.buzz()"},
        {"bad amplitude",
         [](auto&, auto rt) {
             // The argument types fit, so the method is found and the failure comes from the
             // value: 300 is neither -1 nor within 1 to 255.
             JavaClass(rt, "android.os.VibrationEffect").CallStatic("createOneShot", {std::int64_t{80}, std::int32_t{300}});
         },
         "java.lang.IllegalArgumentException: amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive (got 300)"},
        {"bad repeat",
         [](auto&, auto rt) {
             // Two timings have the indices 0 and 1, so a repeat index of 2 is the first one past
             // the end.
             JavaClass(rt, "android.os.VibrationEffect")
                 .CallStatic("createWaveform", {std::vector<std::int64_t>{0, 50}, std::int32_t{2}});
         },
         "java.lang.IllegalArgumentException: repeat index 2 out of range for 2 timings"},
        {"effect class below 26",
         [](auto& r, auto rt) {
             // Lowered before the class is opened, because opening it is the step that fails.
             r.SetSdkInt(25);
             JavaClass(rt, "android.os.VibrationEffect");
         },
         "java.lang.ClassNotFoundException: android.os.VibrationEffect"},
        {"released proxy",
         [](auto&, auto rt) {
             JavaClass version(rt, "android.os.Build$VERSION");
             // The destructor still runs on this proxy while the exception unwinds, and the open
             // count must nevertheless end at zero.
             version.Release();
             version.GetStatic<int>("SDK_INT");
         },
         "use of android.os.Build$VERSION.SDK_INT on a released class proxy"},
        {"scripted failure",
         [](auto& r, auto rt) {
             // The failure is attached to the member's name alone. SDK_INT can otherwise be read,
             // so the error can only come from this script.
             r.FailMember("SDK_INT", "java.lang.SecurityException: denied");
             JavaClass(rt, "android.os.Build$VERSION").GetStatic<int>("SDK_INT");
         },
         "java.lang.SecurityException: denied"},
    };
    for (const FailingCall& failing : cases) {
        // A new runtime for each row, so a lowered SDK level or a scripted failure cannot reach
        // the next one.
        auto fresh = std::make_shared<DesktopAndroidRuntime>();
        try {
            failing.call(*fresh, fresh);
            // Reached only when the call returned normally; without it a row that throws nothing
            // would pass.
            ADD_FAILURE() << failing.name << ": no error";
        } catch (const JavaException& error) {
            EXPECT_EQ(std::string(error.what()), failing.message) << failing.name;
        }
        // Checked after the handler, when unwinding has already destroyed the proxies the row
        // made.
        EXPECT_EQ(fresh->OpenClassCount(), 0u) << failing.name << ": every proxy is released";
    }
}

TEST_F(JavaBridgeTest, EveryCallIsRecordedAndProxiesReleaseOnTheirWayOut) {
    {
        JavaClass version(runtime, "android.os.Build$VERSION");
        version.GetStatic<int>("SDK_INT");
        JavaClass player(runtime, DesktopAndroidRuntime::kPlayerActivityClass);
        JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
        // Two classes are open here as well, but they are counted apart from live objects.
        EXPECT_EQ(runtime->LiveObjectCount(), 1u);
    }
    // Locals are destroyed in reverse order, so the log ends with the activity, then its class,
    // then the version class opened first.
    EXPECT_EQ(runtime->CallTexts(), (std::vector<std::string>{
                                        "open android.os.Build$VERSION",
                                        "get android.os.Build$VERSION.SDK_INT",
                                        "open com.roadwheel.player.PlayerActivity",
                                        "get com.roadwheel.player.PlayerActivity.currentActivity",
                                        "releaseObject android.app.Activity",
                                        "release com.roadwheel.player.PlayerActivity",
                                        "release android.os.Build$VERSION",
                                    }));
    EXPECT_EQ(runtime->OpenClassCount(), 0u);
    EXPECT_EQ(runtime->LiveObjectCount(), 0u);
}

TEST(JavaBridgeEngine, TheEngineServesTheStandInAndAHeadlessRunTouchesNoController) {
    audio_test::TempAssets assets;
    auto engine = assets.MakeEngine();
    // The cast shows that the engine installed the desktop runtime and gives access to its call
    // log.
    auto runtime = std::dynamic_pointer_cast<DesktopAndroidRuntime>(JavaBridge::CurrentRuntime());
    ASSERT_NE(runtime, nullptr);
    EXPECT_FALSE(runtime->IsAndroid());
    // No runtime is passed, so the proxy has to find the current one by itself.
    JavaClass player(DesktopAndroidRuntime::kPlayerActivityClass);
    JavaObject vibrator =
        player.GetStatic<JavaObject>("currentActivity").Call<JavaObject>("getSystemService", {std::string("vibrator")});
    vibrator.Call("vibrate", {std::int64_t{80}});
    // Android reads such a pattern as off and on times in turn: wait 0 ms, buzz 40, rest 60, buzz
    // 40. The -1 means no repeat.
    vibrator.Call("vibrate", {std::vector<std::int64_t>{0, 40, 60, 40}, std::int32_t{-1}});
    vibrator.Call("cancel");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(runtime->CallTexts().back(), "call android.os.Vibrator.cancel()");
}
