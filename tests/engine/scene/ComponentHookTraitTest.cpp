#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Component;

struct Idle : Component {};
struct Counter : Component {
    void OnFrame() override { ++frames; }
    int frames = 0;
};
// Inherits its base's hook.
struct DerivedCounter : Counter {};
struct LateAndSteps : Component {
    void OnPhysicsStep() override { ++steps; }
    void OnLateFrame() override { ++lateFrames; }
    int steps = 0;
    int lateFrames = 0;
};
// Hidden override: still counted.
class Hidden : public Component {
    void OnFrame() override {}
};

static_assert(engine::OverriddenFrameHooks<Idle>() == 0);
static_assert(engine::OverriddenFrameHooks<Counter>() == Component::kFrameHook);
static_assert(engine::OverriddenFrameHooks<DerivedCounter>() == Component::kFrameHook);
static_assert(engine::OverriddenFrameHooks<LateAndSteps>() ==
              (Component::kPhysicsStepHook | Component::kLateFrameHook));
static_assert(engine::OverriddenFrameHooks<Hidden>() == Component::kFrameHook);

TEST(ComponentHookTrait, PassesCallExactlyTheHooksATypeOverrides) {
    testing_support::TempAssets assets;
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* object = engine->CreateObject("Object");
    EXPECT_EQ(object->AddComponent<Idle>()->FrameHooks(), 0);
    auto* counter = object->AddComponent<DerivedCounter>();
    auto* late = object->AddComponent<LateAndSteps>();
    // Made without Make: every pass keeps calling it.
    auto* attached = static_cast<Counter*>(object->AttachComponent(std::make_unique<Counter>(), "Counter"));
    EXPECT_EQ(attached->FrameHooks(), Component::kAllFrameHooks);
    for (int i = 0; i < 6; ++i) engine->RunFrame();  // 0.1 s: five physics steps
    EXPECT_EQ(counter->frames, 6);
    EXPECT_EQ(attached->frames, 6);
    EXPECT_EQ(late->lateFrames, 6);
    EXPECT_EQ(late->steps, 5);
}

}  // namespace
