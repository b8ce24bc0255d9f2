/*
 * Pins down the order in which a frame calls systems, components and tasks, by having each of them
 * write a word to one log and comparing the whole sequence. Hooks covers the component side and
 * PhaseSystem the system side; both write through Note to the vector that the fixture installs in
 * g_log. Each test makes its engine as a local, so it is gone before TearDown clears the pointer,
 * and hooks called while it is torn down still have a log to write to.
 */
#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Null outside a test's SetUp and TearDown; Note does not check it, so no hook may run outside
// them.
std::vector<std::string>* g_log = nullptr;

void Note(const std::string& step) { g_log->push_back(step); }

struct Hooks : engine::Component {
    void OnCreate() override { Note("create"); }
    void OnActivate() override { Note("activate"); }
    void OnBeforeFirstFrame() override {
        Note("first frame");
        // Starting the routine logs nothing yet: it waits before its first Note, so "task" first
        // appears one frame after "first frame".
        StartTask(Routine());
    }
    void OnPhysicsStep() override { Note("physics step"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late frame"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnDestroyed() override { Note("destroyed"); }
    engine::FrameTask Routine() {
        // The loop never returns; the routine ends only when its owner is destroyed, which the
        // destruction test checks through RunningCount.
        while (true) {
            co_await engine::WaitNextFrame{};
            Note("task");
        }
    }
};

struct PhaseSystem : engine::EngineSystem {
    void OnInput(engine::Engine&) override { Note("input"); }
    void OnPlatformCallbacks(engine::Engine&) override { Note("platform callbacks"); }
    void OnStepWorld(engine::Engine&, float) override { Note("world step"); }
    void OnPhysicsEvents(engine::Engine&) override { Note("physics events"); }
    void OnAnimate(engine::Engine&, float) override { Note("animate"); }
    void OnRender(engine::Engine&) override { Note("render"); }
    void OnEndFrame(engine::Engine&) override { Note("end of frame"); }
};

// Lets a held load go from a frame task once the load is read.
struct Releaser : engine::Component {
    // Must be set before the first frame, since the task reads it without a null check.
    std::shared_ptr<engine::SceneLoadOperation> load;
    void OnBeforeFirstFrame() override { StartTask(Release()); }
    engine::FrameTask Release() {
        // A held load rests at 0.9. The predicate is a named local, so it lives in the coroutine's
        // frame for as long as the wait lasts.
        auto read = [this] { return load->Progress() >= 0.9f; };
        co_await engine::WaitUntil(read);
        // The expected log has "let go" ahead of "create", so this call must not create the
        // scene's objects itself; they come later in the same frame.
        load->SetAllowActivation(true);
        Note("let go");
    }
};

// Systems with only some of the phases: the rest stay the empty defaults.
struct InputOnlySystem : engine::EngineSystem {
    void OnInput(engine::Engine&) override { Note("A input"); }
};
struct InputAndRenderSystem : engine::EngineSystem {
    void OnInput(engine::Engine&) override { Note("B input"); }
    void OnRender(engine::Engine&) override { Note("B render"); }
};
struct RenderOnlySystem : engine::EngineSystem {
    void OnRender(engine::Engine&) override { Note("C render"); }
};

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    testing_support::TempAssets assets;
};

TEST_F(FrameOrderTest, OneFrameRunsThePhasesInTheDesignedOrder) {
    auto engine = testing_support::MakeEngine(assets.Root());
    engine->AddSystem<PhaseSystem>();
    engine->CreateObject("Hooks")->AddComponent<Hooks>();
    // Both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "activate"}));
    log.clear();

    // 1/60 s frames and 0.02 s steps: the first frame has no step, the second has one.
    engine->RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "platform callbacks", "first frame", "frame", "animate", "late frame", "render",
                                             "end of frame"}));
    log.clear();
    engine->RunFrame();
    // Two frames make 33.3 ms, enough for one 20 ms step. "first frame" does not come again, and
    // the task resumes after the frame hooks but before animation.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "platform callbacks", "physics step", "world step", "physics events", "frame", "task",
                                             "animate", "late frame", "render", "end of frame"}));
}

TEST_F(FrameOrderTest, AHeldLoadLetGoByATaskJoinsInThatFrameAndItsComponentsStartBeforeTheFrameIsAnimatedOrDrawn) {
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "Loaded", "components": [{"type": "Hooks"}]}]})");
    auto engine = testing_support::MakeEngine(assets.Root());
    // The scene file names its component by this string, so the type is registered before the load
    // begins.
    engine->Registry().Register<Hooks>("Hooks");
    engine->AddSystem<PhaseSystem>();
    auto load = engine->Scenes().LoadAsync(0);
    // Held before any frame runs, so the load cannot go past the read.
    load->SetAllowActivation(false);
    engine::SceneObject* releaser = engine->CreateObject("Releaser");
    releaser->AddComponent<Releaser>()->load = load;
    engine->Scenes().KeepAlive(*releaser);

    engine->RunFrame();  // the read, at the boundary; the task waits its frame
    ASSERT_FLOAT_EQ(load->Progress(), 0.9f);
    log.clear();
    engine->RunFrame();
    EXPECT_TRUE(load->IsDone());
    // A world step is due, but Hooks did not exist yet, so there is no "physics step". It also
    // joins after the frame pass, which is why "frame" is missing while "late frame" is there.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "platform callbacks", "world step", "physics events", "let go", "create", "activate", "first frame",
                                             "animate", "late frame", "render", "end of frame"}));
    log.clear();
    engine->RunFrame();  // its first whole frame
    EXPECT_EQ(log, (std::vector<std::string>{"input", "platform callbacks", "physics step", "world step",
                                             "physics events", "frame", "task", "animate", "late frame", "render",
                                             "end of frame"}));
}

TEST_F(FrameOrderTest, SystemsKeepTheirOrderAndPhasesFrameAfterFrameOnceTheirEmptyPhasesAreLeftOut) {
    auto engine = testing_support::MakeEngine(assets.Root());
    auto& a = engine->AddSystem<InputOnlySystem>();
    auto& b = engine->AddSystem<InputAndRenderSystem>();
    auto& c = engine->AddSystem<RenderOnlySystem>();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        log.clear();
        engine->RunFrame();
        // Each phase goes through the systems in the order they were added. The later frames must
        // log the same as the first, so leaving out empty phases may not shift or drop a call.
        EXPECT_EQ(log, (std::vector<std::string>{"A input", "B input", "B render", "C render"}));
    }
    EXPECT_TRUE(a.LeavesOut(engine::SystemPhase::Render));
    EXPECT_FALSE(a.LeavesOut(engine::SystemPhase::Input));
    EXPECT_FALSE(b.LeavesOut(engine::SystemPhase::Render));
    EXPECT_TRUE(c.LeavesOut(engine::SystemPhase::Input));
    EXPECT_FALSE(c.LeavesOut(engine::SystemPhase::Render));
}

TEST_F(FrameOrderTest, FiftyPhysicsStepsPerSecondOfScaledTime) {
    struct Case {
        float timeScale;
        int expectedSteps;
    };
    // Sixty frames of 1/60 s make one second, or 50 steps of 0.02 s. At double scale each frame
    // brings 33.3 ms, so some frames run two steps; at zero no step ever falls due.
    for (Case c : {Case{1.0f, 50}, Case{2.0f, 100}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.timeScale);
        // A new engine for each case, so no leftover step time carries over from the one before.
        auto engine = testing_support::MakeEngine(assets.Root());
        engine->AddSystem<PhaseSystem>();
        engine->Clock().SetTimeScale(c.timeScale);
        log.clear();
        for (int i = 0; i < 60; ++i) engine->RunFrame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "world step"), c.expectedSteps);
    }
}

TEST_F(FrameOrderTest, DestructionHappensAtTheEndOfTheFrameAndHandlesThenReadEmpty) {
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* parent = engine->CreateObject("Parent");
    engine::SceneObject* child = engine->CreateObject("Child", parent);
    Hooks* hooks = child->AddComponent<Hooks>();
    engine::Handle<engine::SceneObject> parentHandle(parent);
    engine::Handle<Hooks> hooksHandle(hooks);
    // This frame starts the routine; without it the RunningCount check at the end would have no
    // task to see stopped.
    engine->RunFrame();
    log.clear();

    // Only the parent is destroyed; the child and its Hooks have to go with it.
    parent->Destroy();
    EXPECT_TRUE(parentHandle);  // still there until the frame ends
    EXPECT_EQ(engine->Scenes().FindFirst<Hooks>(), nullptr);  // but no longer found
    engine->RunFrame();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(hooksHandle);
    EXPECT_EQ(log.back(), "destroyed");
    EXPECT_NE(std::find(log.begin(), log.end(), "deactivate"), log.end());
    EXPECT_EQ(engine->Tasks().RunningCount(), 0);
}

TEST_F(FrameOrderTest, DestroyingOneComponentKeepsItsObjectAndSiblings) {
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* object = engine->CreateObject("Object");
    Hooks* doomed = object->AddComponent<Hooks>();
    auto* sibling = object->AddComponent<engine::Component>();
    engine::Handle<Hooks> doomedHandle(doomed);
    doomed->Destroy();
    engine->RunFrame();
    EXPECT_FALSE(doomedHandle);
    // Asking for the base type matches any component, and the doomed one was added first, so
    // getting the sibling shows that the other has left the object.
    EXPECT_EQ(object->GetComponent<engine::Component>(), sibling);
    EXPECT_EQ(engine->Scenes().FindByName("Object"), object);
}

TEST_F(FrameOrderTest, InactiveObjectsAndDisabledComponentsAreNotCalled) {
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* parent = engine->CreateObject("Parent");
    parent->SetActive(false);
    engine::SceneObject* child = engine->CreateObject("Child", parent);
    child->AddComponent<Hooks>();
    engine->RunFrame();
    EXPECT_TRUE(log.empty());  // not even created while the parent is inactive

    parent->SetActive(true);
    // Activating the parent calls both hooks at once, without waiting for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "activate"}));
    engine->RunFrame();
    // The count compares whole strings, so "first frame" and "late frame" are not included.
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame"), 1);

    child->GetComponent<Hooks>()->SetEnabled(false);
    EXPECT_EQ(log.back(), "deactivate");
    log.clear();
    engine->RunFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "task"), 1);  // tasks go on while the owner is disabled
}

TEST_F(FrameOrderTest, ADisabledComponentIsCreatedButNotActivatedOrStarted) {
    auto engine = testing_support::MakeEngine(assets.Root());
    engine::SceneObject* object = engine->CreateObject("Inactive");
    // The object is inactive while the component is added, which leaves time to disable it before
    // its creation hook runs.
    object->SetActive(false);
    Hooks* hooks = object->AddComponent<Hooks>();
    hooks->SetEnabled(false);
    object->SetActive(true);
    // Creation needs only an active object; activation also needs the component enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"create"}));
    engine->RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"create"}));
    hooks->SetEnabled(true);
    engine->RunFrame();
    // The log was not cleared, so "create" shows up once, from before. A step is due in this
    // second frame, yet no "physics step" is expected, as the component has not had its first
    // frame by then.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "activate", "first frame", "frame", "late frame"}));
}

}  // namespace
