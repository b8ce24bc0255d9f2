#include "game/sound/CommonVibrator.h"
#include "game/sound/VibrationAndroid.h"

#include "engine/platform/java/DesktopAndroidRuntime.h"
#include "engine/platform/java/JavaBridge.h"
#include "engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

using engine::java::DesktopAndroidRuntime;
using engine::java::JavaException;
using game::CommonVibrator;
using game::VibrationAndroid;

namespace {
// Recorded calls that start with this text are the ones made on the vibrator object.
const std::string kVibrator = "call android.os.Vibrator.";
}

// A fresh engine, stand-in runtime and vibration singleton at a given API level.
class VibrationTest : public ::testing::Test {
protected:
    void Start(int sdkInt) {
        engine = assets.MakeEngine();
        runtime = std::make_shared<DesktopAndroidRuntime>();
        runtime->SetSdkInt(sdkInt);
        engine->System<engine::java::JavaBridge>()->SetRuntime(runtime);
        // Instance() looks up the vibrator once, on creation. A singleton left from an earlier
        // Start would still be tied to that runtime, so it has to go before the test first asks
        // for it.
        VibrationAndroid::DestroyInstanceForTests();
        // OneShot is a static call, so what it remembers of earlier vibrations outlives an engine
        // and would shift the timing tests.
        CommonVibrator::ResetForTests();
    }
    // TearDown runs before the fixture's members are destroyed, so the singleton goes while the
    // engine and runtime still exist.
    void TearDown() override { VibrationAndroid::DestroyInstanceForTests(); }

    // The calls on the vibrator since the last look.
    std::vector<std::string> VibratorCalls() {
        std::vector<std::string> calls;
        for (const std::string& text : runtime->CallTexts()) {
            // rfind with position 0 tests for a prefix: "call android.os.Vibrator.cancel()" is
            // kept as "cancel()", while calls on other classes are left out.
            if (text.rfind(kVibrator, 0) == 0) calls.push_back(text.substr(kVibrator.size()));
        }
        // This clears the whole record, not just the vibrator's calls. A test that also needs
        // other calls must read them first.
        runtime->ClearCalls();
        return calls;
    }

    // Members are destroyed in reverse order, so the assets outlive the engine made from them.
    audio_test::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<DesktopAndroidRuntime> runtime;
};

TEST_F(VibrationTest, CreationFindsTheVibratorAndOnLevel26TheEffectClass) {
    Start(26);
    VibrationAndroid& vibration = VibrationAndroid::Instance();
    // The order counts here. The version class is opened, read and released before the effect
    // class is opened, and the effect class has no release yet.
    EXPECT_EQ(runtime->CallTexts(), (std::vector<std::string>{
                                        "open com.roadwheel.player.PlayerActivity",
                                        "get com.roadwheel.player.PlayerActivity.currentActivity",
                                        "call android.app.Activity.getSystemService(\"vibrator\")",
                                        "open android.os.Build$VERSION",
                                        "get android.os.Build$VERSION.SDK_INT",
                                        "release android.os.Build$VERSION",
                                        "open android.os.VibrationEffect",
                                        "get android.os.VibrationEffect.DEFAULT_AMPLITUDE",
                                    }));
    EXPECT_EQ(vibration.GetDefaultAmplitude(), -1);
    EXPECT_EQ(&VibrationAndroid::Instance(), &vibration);  // created once
    // False even though the bridge calls work, since the runtime behind them is the desktop one.
    EXPECT_FALSE(vibration.isAndroid());
}

TEST_F(VibrationTest, OnLevel25TheOldCallsServeAndAmplitudesAreIgnored) {
    Start(25);
    VibrationAndroid& vibration = VibrationAndroid::Instance();
    // Drops the calls made during creation, so that the list below starts with the first
    // vibration.
    runtime->ClearCalls();
    vibration.CreateOneShot(80, 200);
    vibration.CreateOneShot(120);
    vibration.CreateWaveform({0, 50, 100, 50}, {0, 255, 0, 128}, 1);
    vibration.CreateWaveform({0, 30}, -1);
    // Answered without asking the vibrator: the expected calls below hold no entry for it.
    EXPECT_FALSE(vibration.HasAmplituideControl());
    EXPECT_TRUE(vibration.HasVibrator());
    vibration.Cancel();
    // The effect class is not read below level 26, so the amplitude stays 0 instead of the -1 seen
    // on 26.
    EXPECT_EQ(vibration.GetDefaultAmplitude(), 0);
    EXPECT_EQ(VibratorCalls(), (std::vector<std::string>{"vibrate(80L)", "vibrate(120L)", "vibrate([0,50,100,50],1)",
                                                         "vibrate([0,30],-1)", "hasVibrator()", "cancel()"}));
}

TEST_F(VibrationTest, OnLevel26EffectsCarryTheAmplitudesToTheFactories) {
    Start(26);
    VibrationAndroid& vibration = VibrationAndroid::Instance();
    runtime->ClearCalls();
    vibration.CreateOneShot(80, 200);
    // Without an amplitude the default read at creation is passed, hence the -1 in the expected
    // call; a waveform without amplitudes uses the shorter factory instead.
    vibration.CreateOneShot(120);
    vibration.CreateWaveform({0, 50, 100, 50}, {0, 255, 0, 128}, 1);
    vibration.CreateWaveform({0, 30}, -1);
    std::vector<std::string> factories;
    // Must come before VibratorCalls(), which would clear these factory calls.
    for (const auto& call : runtime->Calls()) {
        if (call.kind == engine::java::JavaCallKind::CallStatic) factories.push_back(call.Text());
    }
    EXPECT_EQ(factories, (std::vector<std::string>{
                             "callStatic android.os.VibrationEffect.createOneShot(80L,200)",
                             "callStatic android.os.VibrationEffect.createOneShot(120L,-1)",
                             "callStatic android.os.VibrationEffect.createWaveform([0,50,100,50],[0,255,0,128],1)",
                             "callStatic android.os.VibrationEffect.createWaveform([0,30],-1)",
                         }));
    std::vector<std::string> calls = VibratorCalls();
    ASSERT_EQ(calls.size(), 4u);
    // The number after "object#" is the runtime's own, so only the prefix is compared.
    for (const std::string& call : calls) EXPECT_EQ(call.rfind("vibrate(object#", 0), 0u) << call;
    EXPECT_TRUE(vibration.HasAmplituideControl());
    // The second answer differs from the first, so the value is asked for on each call and not
    // remembered.
    runtime->SetHasAmplitudeControl(false);
    EXPECT_FALSE(vibration.HasAmplituideControl());
}

TEST_F(VibrationTest, EveryLevelReadReleasesItsClassProxyEvenWhenTheReadFails) {
    Start(26);
    VibrationAndroid& vibration = VibrationAndroid::Instance();
    runtime->ClearCalls();
    // Creation has already read the level once; the failure hits because each vibration reads it
    // again.
    runtime->FailMember("SDK_INT", "java.lang.SecurityException: denied");
    try {
        vibration.CreateOneShot(80);
        ADD_FAILURE() << "the failure reaches the caller";
    } catch (const JavaException& error) {
        EXPECT_STREQ(error.what(), "java.lang.SecurityException: denied");
    }
    // The release follows the failed read, and no vibrator call comes after it.
    EXPECT_EQ(runtime->CallTexts(), (std::vector<std::string>{"open android.os.Build$VERSION",
                                                              "get android.os.Build$VERSION.SDK_INT",
                                                              "release android.os.Build$VERSION"}));
}

TEST_F(VibrationTest, ABadArgumentIsTheBridgesErrorPassedOn) {
    Start(26);
    // The length of 0 is what gets refused here; the next line fails on an unknown factory name.
    EXPECT_THROW(VibrationAndroid::Instance().CreateOneShot(0, 100), JavaException);
    EXPECT_THROW(VibrationAndroid::Instance().CreateVibrationEffect("createSomething", {}), JavaException);
}

TEST_F(VibrationTest, OneShotWaitsOutTheFirstTenthOfASecondAndThenTheInterval) {
    Start(26);
    static_cast<engine::HeadlessPlatform&>(engine->GetPlatform()).SetFrameSeconds(0.03f);
    std::vector<int> vibratedAtFrame;
    for (int frame = 1; frame <= 20; ++frame) {
        engine->RunFrame();
        // Called in every frame, so the limit alone decides. Frame 7 is 0.09 s after the vibration
        // in frame 4 and is held back; frame 8 is 0.12 s after it and passes.
        CommonVibrator::OneShot();
        if (!VibratorCalls().empty()) vibratedAtFrame.push_back(frame);
    }
    // Frames of 0.03 s: 0.12 s is the first time past 0.1; then 0.24, 0.36 ... (0.1 after each).
    EXPECT_EQ(vibratedAtFrame, (std::vector<int>{4, 8, 12, 16, 20}));
}

TEST_F(VibrationTest, OneShotTwiceInAFrameVibratesOnceAndAStoppedClockHoldsItBack) {
    Start(25);
    // Gets past the opening tenth of a second, so the first OneShot passes and the second, with no
    // time gone by, is refused.
    audio_test::RunFrames(*engine, 12);
    CommonVibrator::OneShot();
    CommonVibrator::OneShot();
    EXPECT_EQ(VibratorCalls(), std::vector<std::string>{"vibrate(80L)"});
    // The interval runs on scaled time: at scale 0 even 60 frames add nothing to it.
    engine->Clock().SetTimeScale(0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        engine->RunFrame();
        CommonVibrator::OneShot();
    }
    EXPECT_TRUE(VibratorCalls().empty());
    engine->Clock().SetTimeScale(1.0f);
    audio_test::RunFrames(*engine, 6);
    CommonVibrator::OneShot();
    EXPECT_EQ(VibratorCalls(), std::vector<std::string>{"vibrate(80L)"});
}
