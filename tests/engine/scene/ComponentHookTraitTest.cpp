/*
 * Checks which per-frame hooks a component type is found to override, and that the frame passes
 * act on that answer. The static_asserts settle the mask at compile time; the tests then compare
 * it with the calls that really arrive, counted in fields or written to a log shared by pointer.
 * Components added by type carry their own mask, while one attached ready-made carries the full
 * mask. The last test destroys components one by one and expects the survivors to keep their
 * creation order within each pass.
 */
#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
// DerivedCounter declares no hook itself; the one it gets from Counter still differs from
// Component's, so it has to count.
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
    // Only a pointer to a finished object is handed over here, so the mask is the full one and the
    // hooks Counter lacks run as Component's own.
    EXPECT_EQ(attached->FrameHooks(), Component::kAllFrameHooks);
    for (int i = 0; i < 6; ++i) engine->RunFrame();  // 0.1 s: five physics steps
    EXPECT_EQ(counter->frames, 6);
    EXPECT_EQ(attached->frames, 6);
    EXPECT_EQ(late->lateFrames, 6);
    // Time adds up to 16.7, 33.3, 50, 66.7, 83.3 and 100 ms; every frame but the first passes
    // another multiple of 20 ms, which makes five steps.
    EXPECT_EQ(late->steps, 5);
}

// Writes which hook reached it, and under which name, into a shared log.
struct Logger : Component {
    void OnPhysicsStep() override { log->push_back("step " + name); }
    void OnFrame() override { log->push_back("frame " + name); }
    std::vector<std::string>* log = nullptr;
    std::string name;
};
struct LateLogger : Component {
    void OnLateFrame() override { log->push_back("late " + name); }
    std::vector<std::string>* log = nullptr;
    std::string name;
};

TEST(ComponentHookTrait, EachPassCallsItsComponentsInCreationOrderAlsoAfterOthersWereDestroyed) {
    testing_support::TempAssets assets;
    auto engine = testing_support::MakeEngine(assets.Root());
    // A frame as long as a physics step gives one step a frame, so each logger writes a single
    // "step" line per run.
    static_cast<engine::HeadlessPlatform&>(engine->GetPlatform()).SetFrameSeconds(0.02f);
    std::vector<std::string> log;
    std::vector<Component*> made;
    engine::SceneObject* object = engine->CreateObject("Object");
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        // The late loggers sit between the others, so `made` holds a, b, c, d, e at indices 0 to 4
        // while each pass has to pick out its own.
        bool late = std::string(name) == "b" || std::string(name) == "d";
        if (late) {
            auto* component = object->AddComponent<LateLogger>();
            // The hooks use the log pointer without a null check, so it must be set before the
            // next RunFrame.
            component->log = &log;
            component->name = name;
            made.push_back(component);
        } else {
            auto* component = object->AddComponent<Logger>();
            component->log = &log;
            component->name = name;
            made.push_back(component);
        }
    }
    engine->RunFrame();
    // Destroyed one at a time, with the lists closed up in between.
    struct Case {
        // Index into `made`, or -1 to destroy nothing.
        int destroy;
        std::vector<std::string> frame;
    };
    // The cases build on each other: c goes from the middle, then b, the first late logger, then e
    // from the end, then d, which leaves the late pass empty.
    const Case cases[] = {
        {-1, {"step a", "step c", "step e", "frame a", "frame c", "frame e", "late b", "late d"}},
        {2, {"step a", "step e", "frame a", "frame e", "late b", "late d"}},
        {1, {"step a", "step e", "frame a", "frame e", "late d"}},
        {4, {"step a", "frame a", "late d"}},
        {3, {"step a", "frame a"}},
    };
    for (const Case& c : cases) {
        if (c.destroy >= 0) {
            // No index comes up twice, so a pointer in `made` is not used again once its component
            // has been destroyed.
            made[static_cast<std::size_t>(c.destroy)]->Destroy();
            engine->RunFrame();  // the destruction takes effect at this frame's end
        }
        // Drops what the destroying frame logged, as the doomed component may still have been
        // called in it.
        log.clear();
        engine->RunFrame();
        EXPECT_EQ(log, c.frame) << "after destroying " << c.destroy;
    }
}

}  // namespace
