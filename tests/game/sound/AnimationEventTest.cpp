/*
 * Runs an animator whose clip events call operations on a receiver component of the same object,
 * and checks what comes out at the other end. The int, float and string events go on to callbacks
 * set by the test, while PlaySeEvent goes to the audio manager and needs no callback. Each test
 * steps 14 frames, which passes the last event at 0.2 s.
 */
#include "game/sound/AnimationEvent.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "support/AnimatorTestSupport.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LogKind;

namespace {

// One half-second state whose clip calls every operation of the receiver once.
constexpr const char* kEventController = R"({"layers": [{"states": [{"name": "Show", "length": 0.5, "events": [
    {"time": 0.05, "operation": "IntEvent", "int": 7},
    {"time": 0.1, "operation": "FloatEvent", "float": 0.25},
    {"time": 0.15, "operation": "StringEvent", "string": "half"},
    {"time": 0.2, "operation": "PlaySeEvent", "string": "Ding"}]}]}]})";

// An object with the receiver and an animator playing kEventController.
game::AnimationEvent* MakeAnimated(engine::Engine& engine) {
    engine::SceneObject* object = engine.CreateObject("Animated");
    auto* receiver = object->AddComponent<game::AnimationEvent>();
    // The receiver and the animator share one object, which is where the clip's operations are
    // looked for.
    object->AddComponent<engine::Animator>()->SetController(testsupport::ControllerFromJson(kEventController));
    return receiver;
}

}  // namespace

TEST(AnimationEvent, ClipEventsReachTheCallbacksWithTheirValuesAndPlayTheSeAtFullVolume) {
    soundtest::SoundWorld world;
    game::AnimationEvent* receiver = MakeAnimated(*world.engine);
    // Lists rather than single values, so that an event delivered twice shows up as a second
    // element.
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    receiver->SetIntAction([&](int value) { ints.push_back(value); });
    receiver->SetFloatAction([&](float value) { floats.push_back(value); });
    receiver->SetStringAction([&](const std::string& value) { strings.push_back(value); });
    engine::LogCapture log;
    world.RunFrames(14);  // 0.233 s: past every event, the SE (0.25 s) still sounding

    EXPECT_EQ(ints, std::vector<int>{7});
    EXPECT_EQ(floats, std::vector<float>{0.25f});
    EXPECT_EQ(strings, std::vector<std::string>{"half"});
    engine::AudioSource& source = world.SeSource(0);
    EXPECT_TRUE(source.IsPlaying());
    // The name is read through this pointer next, so a missing clip has to end the test here.
    ASSERT_TRUE(source.Clip());
    EXPECT_EQ(source.Clip()->Name(), "Ding");
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_FALSE(source.Loop());
    EXPECT_TRUE(log.Messages().empty());

    // 44 frames in all are 0.733 s. A looping half-second state would be 0.233 s into its second
    // round by now and would have called each event again.
    world.RunFrames(30);  // a non-looping state calls its events once
    EXPECT_EQ(ints.size(), 1u);
    EXPECT_EQ(strings.size(), 1u);
}

TEST(AnimationEvent, EventsWithoutCallbacksAreReceivedAndDoNothing) {
    soundtest::SoundWorld world;
    MakeAnimated(*world.engine);
    engine::LogCapture log;
    world.RunFrames(14);
    // No "has no receiver" error: the operations exist even with nothing bound to them.
    EXPECT_TRUE(log.Texts(LogKind::Error).empty());
    EXPECT_TRUE(world.SeSource(0).IsPlaying());
}

TEST(AnimationEvent, PlaySeEventWithoutAnAudioManagerLogsTheMissingManagerOnly) {
    // Passing false builds the world without an audio manager.
    soundtest::SoundWorld world(false);
    MakeAnimated(*world.engine);
    engine::LogCapture log;
    world.RunFrames(14);
    // Comparing the whole list of errors also proves that the other three events added none.
    EXPECT_EQ(log.Texts(LogKind::Error), std::vector<std::string>{"Type : AudioManager"});
}
