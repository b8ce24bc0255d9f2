#include "engine/ui/CanvasGroup.h"
#include "game/scenes/FadeManager.h"
#include "game/GameTypes.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Starts its fade from its every-frame hook, as game code does, before the animator phase.
class FadeCaller : public engine::Component {
public:
    void Request(bool isFadeIn, float sec) {
        m_request = true;
        m_isFadeIn = isFadeIn;
        m_sec = sec;
    }
    void OnFrame() override {
        if (!m_request) return;
        m_request = false;
        startFrame = static_cast<int>(engine::Engine::Current().Clock().FrameCount());
        StartTask(Fade(m_isFadeIn, m_sec));
    }
    engine::FrameTask Fade(bool isFadeIn, float sec) {
        co_await game::FadeManager::Instance()->PlayFadeAnimationTask(isFadeIn, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), sec);
        endedFrame = static_cast<int>(engine::Engine::Current().Clock().FrameCount());
    }
    int endedFrame = -1;
    int startFrame = -1;

private:
    bool m_request = false;
    bool m_isFadeIn = false;
    float m_sec = 1.0f;
};

struct FadeWorld : testsupport::UiWorld {
    FadeWorld() {
        game::RegisterGameTypes(engine);
        root = engine.Instantiate("UI/FadeCanvas");
        caller = engine.CreateObject("Caller")->AddComponent<FadeCaller>();
        engine.RunFrame();
    }
    engine::SceneObject* Image() { return root->Find("FadeImage"); }
    float Alpha() { return Image()->GetComponent<engine::CanvasGroup>()->Alpha(); }
    // Frames from the one the fade started in to the one it ended in.
    int RunUntilEnded() {
        for (int i = 0; i < 300 && caller->endedFrame < 0; ++i) engine.RunFrame();
        return caller->endedFrame - caller->startFrame;
    }
    engine::SceneObject* root = nullptr;
    FadeCaller* caller = nullptr;
};

TEST(FadeManager, AFadeOfHalfASecondPlaysItsStateAtDoubleSpeed) {
    FadeWorld world;
    ASSERT_NE(world.root, nullptr);
    EXPECT_FALSE(world.Image()->ActiveSelf());  // clear and out of the pointer's way at first
    world.caller->Request(false, 0.5f);
    world.engine.RunFrame();
    auto* animator = world.root->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->Enabled());
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);
    EXPECT_EQ(world.Image()->GetComponent<engine::Image>()->Color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // 30 animator updates of 1/60 s at double speed reach the end of the one-second clip;
    // the fade's wait sees that at its next poll and the awaiting caller goes on a frame later.
    EXPECT_EQ(world.RunUntilEnded(), 31);
    EXPECT_TRUE(world.Image()->ActiveSelf());
    EXPECT_FLOAT_EQ(world.Alpha(), 1.0f);  // "Out" ends covered
}

TEST(FadeManager, FadeInEndsClearWithTheImageOffAfterOneSecond) {
    FadeWorld world;
    world.caller->Request(true, 1.0f);
    EXPECT_EQ(world.RunUntilEnded(), 61);  // 60 updates at speed 1, as above
    EXPECT_FLOAT_EQ(world.Alpha(), 0.0f);
    EXPECT_FALSE(world.Image()->ActiveSelf());  // "In" leaves nothing to catch touches
}

TEST(FadeManager, AFadeOfTheOtherDirectionEndsTheRunningOne) {
    FadeWorld world;
    world.caller->Request(false, 1.0f);
    for (int i = 0; i < 10; ++i) world.engine.RunFrame();
    auto* second = world.engine.CreateObject("Second")->AddComponent<FadeCaller>();
    world.engine.RunFrame();
    second->Request(true, 1.0f);
    for (int i = 0; i < 3; ++i) world.engine.RunFrame();
    EXPECT_GE(world.caller->endedFrame, 0);  // its recorded state is no longer current
    EXPECT_LT(second->endedFrame, 0);
}

}  // namespace
