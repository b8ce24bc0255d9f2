#include "game/widgets/OneShotEffectController.h"
#include "game/widgets/SyncAnimator.h"
#include "game/widgets/SyncAnimatorElement.h"
#include "game/widgets/WaitForAnimation.h"
#include "support/AnimatorTestSupport.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs a wait in a frame task and records the frame it ended in.
class Waiter : public engine::Component {
public:
    engine::FrameTask Wait(game::WaitForAnimation wait) {
        co_await engine::WaitFor(wait);
        endedFrame = static_cast<int>(engine::Engine::Current().Clock().FrameCount());
    }
    int endedFrame = -1;
};

struct WaitWorld : testsupport::UiWorld {
    WaitWorld() {
        object = engine.CreateObject("Animated");
        animator = object->AddComponent<engine::Animator>();
        animator->SetController(testsupport::ControllerFromJson(testsupport::kTwoStateController));
        waiter = object->AddComponent<Waiter>();
    }
    int Frame() { return static_cast<int>(engine.Clock().FrameCount()); }
    engine::SceneObject* object;
    engine::Animator* animator;
    Waiter* waiter;
};

TEST(WaitForAnimation, EndsWhenALoopingStateFirstReachesTheEndOfItsCycle) {
    WaitWorld world;
    world.animator->Play("Loop");
    world.engine.RunFrame();  // "Loop" is current from here, at 1/60
    ASSERT_TRUE(world.animator->GetCurrentStateInfo(0).IsName("Loop"));
    world.waiter->StartTask(world.waiter->Wait(game::WaitForAnimation(*world.animator, 0)));
    int start = world.Frame();
    for (int i = 0; i < 120 && world.waiter->endedFrame < 0; ++i) world.engine.RunFrame();
    // The wait is polled before each frame's animator update: in frame start + k it sees
    // k sixtieths, so it ends in frame start + 60.
    EXPECT_EQ(world.waiter->endedFrame, start + 60);
    EXPECT_TRUE(world.animator->GetCurrentStateInfo(0).IsName("Loop"));  // still playing
}

TEST(WaitForAnimation, MadeInTheFrameOfAPlayItRecordsThePreviousStateAndEndsWhenTheNewOneStarts) {
    WaitWorld world;
    world.engine.RunFrame();
    world.animator->Play("B");
    game::WaitForAnimation wait(*world.animator, 0);  // "A" is still current
    EXPECT_TRUE(wait.IsStillWaiting());
    world.waiter->StartTask(world.waiter->Wait(wait));
    int start = world.Frame();
    world.engine.RunFrame();  // "B" becomes current in this frame's animator update
    EXPECT_FALSE(wait.IsStillWaiting());
    world.engine.RunFrame();  // and the task sees it at its next poll
    EXPECT_EQ(world.waiter->endedFrame, start + 2);
}

TEST(WaitForAnimation, InitWaitsForAKnownHashAndAGoneAnimatorEndsTheWait) {
    WaitWorld world;
    game::WaitForAnimation wait;
    wait.Init(*world.animator, 0, engine::AnimatorNameHash("Base.B"));
    EXPECT_FALSE(wait.IsStillWaiting());  // "A" is current, not "B"
    wait.Init(*world.animator, 0, engine::AnimatorNameHash("Base.A"));
    EXPECT_TRUE(wait.IsStillWaiting());
    world.animator->Destroy();
    world.engine.RunFrame();
    EXPECT_FALSE(wait.IsStillWaiting());
}

TEST(OneShotEffectController, WaitsOneFrameSoItsWaitRecordsShowThenRemovesTheObject) {
    testsupport::UiWorld world;
    engine::SceneObject* effect = world.engine.CreateObject("Effect");
    auto* animator = effect->AddComponent<engine::Animator>();
    // The default state is a long idle: a wait that recorded it would not end with "Show".
    animator->SetController(testsupport::ControllerFromJson(
        R"({"layers": [{"states": [{"name": "Idle", "length": 100}, {"name": "Show", "length": 0.5}]}]})"));
    // Shows itself from its every-frame hook, as game code would, before the animator phase.
    class Effect : public game::OneShotEffectController {
    public:
        void SetAnimator(engine::Animator* a) { _mainAnimator = engine::Handle<engine::Animator>(a); }
        void OnFrame() override {
            if (showRequested) Show();
            showRequested = false;
        }
        bool showRequested = false;
    };
    auto* controller = effect->AddComponent<Effect>();
    controller->SetAnimator(animator);
    world.engine.RunFrame();
    engine::Handle<engine::SceneObject> handle(effect);
    controller->showRequested = true;
    int frames = 0;
    while (handle && frames < 200) {
        world.engine.RunFrame();
        ++frames;
    }
    EXPECT_FALSE(handle);
    EXPECT_GE(frames, 30);  // half a second of "Show"
    EXPECT_LE(frames, 32);
}

TEST(SyncAnimator, PlaysOnActiveMembersFromTheReferencesNormalizedTime) {
    testsupport::UiWorld world;
    world.engine.CreateObject("Sync")->AddComponent<game::SyncAnimator>();
    auto makeMember = [&](const std::string& name, const std::string& key) {
        engine::SceneObject* object = world.engine.CreateObject(name);
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(testsupport::ControllerFromJson(testsupport::kTwoStateController));
        object->AddComponent<game::SyncAnimatorElement>()->SetKey(key);
        return animator;
    };
    engine::Animator* first = makeMember("First", "g");
    for (int i = 0; i < 30; ++i) world.engine.RunFrame();  // first is half-way through "A"
    engine::Animator* late = makeMember("Late", "g");
    engine::Animator* other = makeMember("Other", "h");
    game::SyncAnimator* sync = game::SyncAnimator::Instance();
    sync->AddElementList("g");
    EXPECT_EQ(sync->Group("g").size(), 2u);
    sync->Play("g", "Loop", 0);
    world.engine.RunFrame();
    EXPECT_TRUE(late->GetCurrentStateInfo(0).IsName("Loop"));
    EXPECT_NEAR(late->GetCurrentStateInfo(0).normalizedTime, first->GetCurrentStateInfo(0).normalizedTime, 1e-6f);
    EXPECT_NEAR(late->GetCurrentStateInfo(0).normalizedTime, 0.5f + 1.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(other->GetCurrentStateInfo(0).IsName("A"));

    first->Owner().SetActive(false);
    late->Owner().SetActive(false);
    sync->Play("g", "B", 0);  // nobody active: nothing plays
    EXPECT_FALSE(first->HasPendingPlay(0));
    EXPECT_FALSE(late->HasPendingPlay(0));
}

}  // namespace
