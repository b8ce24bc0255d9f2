/*
 * Clicks a sound-playing button through the engine's pointer input and checks which audio source
 * starts, with which clip, and what reaches the log. The click tests instantiate a JSON canvas,
 * run one frame, then tap the screen centre and look at the effect sources. Every test builds its
 * own SoundWorld, so no playing source or logged message carries over.
 */
#include "game/sound/ButtonWithSound.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using engine::LogKind;

namespace {

// Half of 540 x 960; the tests that expect a click need this point to hit the button.
constexpr glm::vec2 kScreenCentre{270, 480};

// A canvas with a 100 x 100 button in the screen's centre that plays clipName on click.
std::string ButtonTemplate(const std::string& clipName) {
    // Doubled braces are fmt's escape for literal ones, so {0} is the only slot filled. The name
    // goes in unescaped: a quote or backslash in it would break the JSON.
    return fmt::format(R"({{
        "name": "Canvas", "components": [{{"type": "Canvas"}}],
        "children": [{{"name": "StartButton", "components": [
            {{"type": "LayoutRect", "sizeDelta": [100, 100]}}, {{"type": "Image"}}, {{"type": "Button"}},
            {{"type": "ButtonWithSound", "_seClipName": "{0}"}}]}}]
    }})", clipName);
}

// A click through the event system: down this frame, up the next, at one screen point.
void Tap(engine::Engine& engine, glm::vec2 point) {
    engine.GetInput().QueuePointerDown(point);
    engine.RunFrame();
    engine.GetInput().QueuePointerUp(point);
    engine.RunFrame();
}

}  // namespace

TEST(ButtonWithSound, AClickPlaysItsSeOnceAtHalfVolumeOnAFreePoolSource) {
    soundtest::SoundWorld world;
    ASSERT_NE(world.Instantiate("StartButton", ButtonTemplate("Chime")), nullptr);
    world.engine->RunFrame();
    // Capturing starts after the set-up frame, so the empty log below speaks for the tap alone.
    engine::LogCapture log;
    Tap(*world.engine, kScreenCentre);

    engine::AudioSource& first = world.SeSource(0);
    EXPECT_TRUE(first.IsPlaying());
    ASSERT_TRUE(first.Clip());
    EXPECT_EQ(first.Clip()->Name(), "Chime");
    EXPECT_FLOAT_EQ(first.Volume(), 0.5f);
    EXPECT_FALSE(first.Loop());
    EXPECT_FALSE(world.SeSource(1).IsPlaying());  // one click, one source
    EXPECT_TRUE(log.Messages().empty());

    // A press beside the button is no click.
    Tap(*world.engine, kScreenCentre + glm::vec2(0, 200));
    // Source 0 may still be playing the first chime, so a second sound would show up on source 1.
    EXPECT_FALSE(world.SeSource(1).IsPlaying());
}

TEST(ButtonWithSound, ANameThatMatchesNoClipPlaysNothingAndLogsNothing) {
    // "chime" differs from the existing clip "Chime" only in case, so the lookup has to be
    // case-sensitive.
    for (const char* clipName : {"", "chime", "Missing"}) {
        SCOPED_TRACE(clipName);
        soundtest::SoundWorld world;
        ASSERT_NE(world.Instantiate("StartButton", ButtonTemplate(clipName)), nullptr);
        world.engine->RunFrame();
        engine::LogCapture log;
        Tap(*world.engine, kScreenCentre);
        EXPECT_FALSE(world.SeSource(0).IsPlaying());
        EXPECT_FALSE(world.SeSource(0).Clip());
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(ButtonWithSound, WithoutAButtonOnItsObjectItLogsWhereAndStaysSilent) {
    soundtest::SoundWorld world;
    // Here the capture comes before Instantiate, because the error is logged while the object is
    // being made; no frame is run.
    engine::LogCapture log;
    ASSERT_NE(world.Instantiate("Lonely", R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Label", "components": [{"type": "LayoutRect"},
                     {"type": "ButtonWithSound", "_seClipName": "Ding"}]}]})"), nullptr);
    EXPECT_EQ(log.Texts(LogKind::Error), std::vector<std::string>{"Button is not found on Canvas/Label"});
}

TEST(ButtonWithSound, AClickAfterTheComponentIsDestroyedPlaysNothing) {
    soundtest::SoundWorld world;
    engine::SceneObject* canvas = world.Instantiate("StartButton", ButtonTemplate("Ding"));
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* button = canvas->Find("StartButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<game::ButtonWithSound>()->Destroy();
    world.engine->RunFrame();  // destruction is flushed at the end of the frame
    // The counter proves that the tap reached the button, so silence below means the sound's
    // listener is gone, not that the click missed.
    int clicks = 0;
    button->GetComponent<engine::Button>()->OnClick().Add([&] { ++clicks; });
    Tap(*world.engine, kScreenCentre);
    EXPECT_EQ(clicks, 1);  // the button still works
    EXPECT_FALSE(world.SeSource(0).IsPlaying());
}

TEST(ButtonWithSound, WithoutAnAudioManagerAClickLogsTheMissingManagerOnly) {
    soundtest::SoundWorld world(false);
    ASSERT_NE(world.Instantiate("StartButton", ButtonTemplate("Ding")), nullptr);
    world.engine->RunFrame();
    engine::LogCapture log;
    Tap(*world.engine, kScreenCentre);
    // Comparing the whole list allows exactly one error; a second one from the same click would
    // fail the test.
    EXPECT_EQ(log.Texts(LogKind::Error), std::vector<std::string>{"Type : AudioManager"});
}
