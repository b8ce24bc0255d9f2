// Boots the real content headless from the first scene and plays through the real buttons and
// the steering wheel with injected pointer input, checking what a player sees and what is saved.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/engine/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTypes.h"
#include "game/debug/Autopilot.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/InGameUI.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/sound/AudioManager.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

using States = game::InGameManager::States;

using GameFlowTest = testing_support::GameSession;

// The frame in which each trace line was first heard, while it lives.
class TraceFrames {
public:
    explicit TraceFrames(engine::Engine& engine)
        : m_id(engine::Trace::Subscribe(
              [this, &engine](const std::string& line) { m_frames.try_emplace(line, engine.Clock().FrameCount()); })) {}
    ~TraceFrames() { engine::Trace::Unsubscribe(m_id); }
    TraceFrames(const TraceFrames&) = delete;
    TraceFrames& operator=(const TraceFrames&) = delete;
    // 0 for a line not heard.
    std::uint64_t At(const std::string& line) const {
        auto found = m_frames.find(line);
        return found == m_frames.end() ? 0 : found->second;
    }

private:
    std::map<std::string, std::uint64_t> m_frames;
    engine::Trace::ListenerId m_id;
};

TEST_F(GameFlowTest, BootsThroughTheGaugeToTitleStartsAndSteersLeftWithTheWheel) {
    // The setup scene is asked for no earlier than 0.5 s after start; the gauge only rises and
    // ends full; the loading screen hides one frame after it is full.
    double setupRequestedAt = -1.0;
    float lastScale = 0.0f;
    bool gaugeFell = false;
    std::uint64_t fullAt = 0, hiddenAt = 0;
    engine::Handle<engine::SceneObject> canvas;
    engine::Handle<engine::SceneObject> bar;
    ASSERT_TRUE(RunUntil([&] {
        auto paths = engine->Scenes().PendingLoadPaths();
        if (setupRequestedAt < 0.0 && std::find(paths.begin(), paths.end(), "Scenes/Setup") != paths.end()) {
            setupRequestedAt = engine->Clock().Time();
        }
        if (!canvas) canvas = engine::Handle<engine::SceneObject>(engine->Scenes().FindByName("LoadingCanvas"));
        if (!bar && canvas) bar = engine::Handle<engine::SceneObject>(canvas->Find("Gauge/Bar"));
        if (bar) {
            float scale = bar->Node().LocalScale().x;
            gaugeFell = gaugeFell || scale + 1e-6f < lastScale;
            lastScale = scale;
            if (fullAt == 0 && scale >= 1.0f - 1e-6f) fullAt = engine->Clock().FrameCount();
        }
        if (hiddenAt == 0 && canvas && !canvas->ActiveSelf()) hiddenAt = engine->Clock().FrameCount();
        return hiddenAt != 0;
    }));
    EXPECT_GE(setupRequestedAt, 0.5);
    EXPECT_FALSE(gaugeFell);
    EXPECT_FLOAT_EQ(lastScale, 1.0f);
    EXPECT_EQ(hiddenAt, fullAt + 1);

    // The game waits in Title with the stage caption.
    WaitForTitle();
    EXPECT_EQ(Caption(), "STAGE 1");
    RunSeconds(1.0);
    EXPECT_TRUE(InState(States::Title));

    // The start button enters InGame and plays the start sound.
    Tap("TitleRoot/StartButton");
    ASSERT_TRUE(InState(States::InGame));
    bool startSound = false;
    for (const auto& source : game::AudioManager::Instance()->SeAudioSources()) {
        startSound = startSound || (source && source->IsPlaying() && source->Clip() &&
                                    source->Clip()->Name() == "Ostrim_StartGoal");
    }
    EXPECT_TRUE(startSound);

    // A finger circling counter-clockwise on the wheel steers the car left.
    glm::vec3 before = CarForward();
    engine->GetInput().QueuePointerDown(WheelPoint(0.0f));
    engine->RunFrame();
    for (float angle = 15.0f; angle <= 90.0f; angle += 15.0f) {
        engine->GetInput().QueuePointerMove(WheelPoint(angle));
        engine->RunFrame();
    }
    EXPECT_NEAR(Hud()->CurrentAngle(), 90.0f, 1e-3f);
    EXPECT_LT(Hud()->HandleValue(), -0.7f);
    RunSeconds(1.5);
    glm::vec3 after = CarForward();
    float turnedRight = before.z * after.x - before.x * after.z;  // positive: turned toward +X
    EXPECT_LT(turnedRight, -0.05f) << "the car should have turned left";
    EXPECT_TRUE(log.Texts(engine::LogKind::Error).empty()) << log.Texts(engine::LogKind::Error).front();
}

TEST_F(GameFlowTest, TitleComesFourFramesAfterTheSetupSceneIsAskedForEachLoadJoiningInTheFrameItIsRead) {
    TraceFrames trace(*engine);
    ASSERT_TRUE(RunUntil([&] { return InState(States::Title); }));
    // A headless read takes the frame boundary after its request, where a worker would read.
    const std::uint64_t asked = trace.At("scene load Setup");
    ASSERT_GT(asked, 0u);
    EXPECT_EQ(trace.At("scene ready Setup"), asked + 1);  // read, let go by the boot task and joined
    EXPECT_EQ(trace.At("scene load InGame"), asked + 1);  // asked for by the setup scene's first frame
    EXPECT_EQ(trace.At("scene ready InGame"), asked + 2);
    EXPECT_EQ(trace.At("scene load Stage1"), asked + 2);  // by the entry, once the load is seen done
    EXPECT_EQ(trace.At("scene ready Stage1"), asked + 3);  // the car placed and the gauge full
    EXPECT_EQ(trace.At("state Title"), asked + 4);  // the loading screen hidden a frame after
}

TEST_F(GameFlowTest, GoalNextSavesTheNextStageAndAMissRetriesTheSame) {
    // The autopilot plays stage 1 through the wheel to the goal: Result.
    game::Autopilot autopilot(1);
    ASSERT_TRUE(RunUntil([&] {
        autopilot.BeforeFrame(*engine);
        return autopilot.Finished();
    }, 60 * 90));
    ASSERT_TRUE(autopilot.Results().at(0).cleared);
    EXPECT_TRUE(InState(States::Result));
    EXPECT_TRUE(HudObject("FinishRoot")->ActiveSelf());
    RunSeconds(0.5);

    // Next: the screen fades out, stage 2 is saved, the scene reloads.
    engine::Handle<game::InGameManager> firstVisit(Manager());
    Tap("FinishRoot/NextButton");
    engine::SceneObject* fadeImage = engine->Scenes().FindByName("FadeImage");
    ASSERT_NE(fadeImage, nullptr);  // the fade covers the screen while it runs
    EXPECT_EQ(SavedStage(), -1);    // saved only after the fade
    ASSERT_TRUE(RunUntil([&] { return !firstVisit; }, 200));
    EXPECT_EQ(SavedStage(), 2);
    WaitForTitle();
    EXPECT_EQ(Caption(), "STAGE 2");

    // Drive straight off the side of the road into the dead zone: Miss.
    Tap("TitleRoot/StartButton");
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));
    engine->RunFrame();
    for (float angle = 60.0f; angle >= -30.0f; angle -= 30.0f) {  // clockwise: full right lock
        engine->GetInput().QueuePointerMove(WheelPoint(angle));
        engine->RunFrame();
    }
    ASSERT_TRUE(RunUntil([&] { return InState(States::Miss); }, 60 * 20));
    engine->GetInput().QueuePointerUp(WheelPoint(-30.0f));
    RunSeconds(0.5);

    // Retry keeps the stage.
    engine::Handle<game::InGameManager> secondVisit(Manager());
    Tap("MissRoot/RetryButton");
    ASSERT_TRUE(RunUntil([&] { return !secondVisit; }, 200));
    WaitForTitle();
    EXPECT_EQ(Caption(), "STAGE 2");
    EXPECT_EQ(SavedStage(), 2);
}

TEST_F(GameFlowTest, ASecondLoadInTheSameFrameIsRefusedWithAlreadyLoading) {
    WaitForTitle();
    engine::Handle<game::InGameManager> visit(Manager());
    game::SceneTransitionManager* transition = game::SceneTransitionManager::Instance();
    transition->Load(game::SceneBuildIndex::InGameScene, nullptr);
    transition->Load(game::SceneBuildIndex::InGameScene, nullptr);
    EXPECT_EQ(log.Count(engine::LogKind::Error, "already loading"), 1);
    ASSERT_TRUE(RunUntil([&] { return !visit; }, 10));
    WaitForTitle();  // one reload, and the game is back in Title
    EXPECT_EQ(log.Count(engine::LogKind::Error, "already loading"), 1);
}

}  // namespace
