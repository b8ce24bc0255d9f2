/*
 * Drives scene loading through a real engine over temporary scene files. A load is asked for with
 * LoadAsync, moves on at the frame boundaries that RunFrame makes, and replaces or joins the
 * loaded scenes once its activation is allowed. The fixture writes the scene files before it makes
 * the engine, and several tests rewrite them later to tell a fresh read from an old one. The
 * engine's own manager is headless, so tests can count frames; the last two tests also build a
 * windowed manager, whose reads end on a worker and have to be polled.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Global because the loader makes the Marker components, so a test has no other place to count
// their OnDestroyed calls.
int g_destroyed = 0;

struct Marker : engine::Component {
    void OnDestroyed() override { ++g_destroyed; }
};

// Left out of SetUp's registration, so a scene naming it can be loaded both before and after the
// type is known.
struct Later : engine::Component {};

// Frame boundaries of a windowed run until the load ends: its read runs on a worker.
void ActivateUntilDone(engine::SceneManager& scenes, const engine::SceneLoadOperation& operation) {
    // There is no time limit: a load whose activation is held would keep this spinning for good. A
    // failed load also counts as done, so callers check Failed() afterwards.
    while (!operation.IsDone()) {
        scenes.ActivateReadyLoads();
        std::this_thread::yield();
    }
}

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests share the process, so a count left by an earlier one would otherwise carry over.
        g_destroyed = 0;
        // The tests load A as build index 0 and B as index 1. Stage1 is loaded by its path and
        // reports index -1.
        assets.Write("Scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Marker"}]},
                                                   {"name": "Shared", "children": [{"name": "Manager"}]}]})");
        assets.Write("Scenes/B.json", R"({"objects": [{"name": "InB"}]})");
        assets.Write("Scenes/Stage1.json", R"({"objects": [{"name": "Road"}]})");
        engine = testing_support::MakeEngine(assets.Root());
        // Must come before scene A is activated: InA names this type, and a load that meets an
        // unknown component type fails.
        engine->Registry().Register<Marker>("Marker");
    }
    engine::SceneObject* Find(const std::string& name) { return engine->Scenes().FindByName(name); }

    // Declared before the engine, so it is destroyed after it and outlasts the engine that uses
    // its root.
    testing_support::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SceneLoadingTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    auto operation = engine->Scenes().LoadAsync(0);
    // Has to be set before the first frame, since one headless boundary otherwise both reads and
    // activates the scene.
    operation->SetAllowActivation(false);
    EXPECT_FLOAT_EQ(operation->Progress(), 0.0f);
    EXPECT_FALSE(operation->IsDone());

    // The file is read at the first frame boundary; the same frames every run.
    engine->RunFrame();
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    // More frames must not move a held load past 0.9, nor let its objects be found.
    for (int i = 0; i < 5; ++i) engine->RunFrame();
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(Find("InA"), nullptr);

    // Allowing activation needs no second read: the very next boundary takes the load from 0.9 to
    // 1.0.
    operation->SetAllowActivation(true);
    engine->RunFrame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_NE(Find("InA"), nullptr);
    EXPECT_EQ(operation->LoadedScene()->BuildIndex(), 0);
}

TEST_F(SceneLoadingTest, ASingleLoadReplacesEveryScenePutKeptAliveObjectsStay) {
    engine->Scenes().LoadAsync(0);
    engine->RunFrame();
    engine->Scenes().LoadAsync("Scenes/Stage1", engine::LoadSceneMode::Additive);
    engine->RunFrame();
    ASSERT_NE(Find("Road"), nullptr);
    engine->Scenes().KeepAlive(*Find("Manager"));  // keeps the whole top-level object
    // A handle to this very object, taken before the load, shows that it survived and was not
    // merely replaced by one of the same name.
    engine::Handle<engine::SceneObject> shared(Find("Shared"));

    // No mode is given, and the default replaces the loaded scenes.
    engine->Scenes().LoadAsync(1);
    engine->RunFrame();
    EXPECT_NE(Find("InB"), nullptr);
    EXPECT_EQ(Find("InA"), nullptr);
    EXPECT_EQ(Find("Road"), nullptr);  // additive scenes go too
    // Only InA carries a Marker, so destroying scene A adds exactly one. Shared and its child had
    // left A through KeepAlive.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_TRUE(shared);
    EXPECT_NE(Find("Manager"), nullptr);
    EXPECT_EQ(engine->Scenes().LoadedScenes().size(), 2u);  // kept-alive scene and B
}

TEST_F(SceneLoadingTest, AnAdditiveLoadKeepsTheActiveScene) {
    engine->Scenes().LoadAsync(0);
    engine->RunFrame();
    auto stage = engine->Scenes().LoadAsync("Scenes/Stage1", engine::LoadSceneMode::Additive);
    engine->RunFrame();
    EXPECT_TRUE(stage->IsDone());
    // Stage1 has no place in the build's scene list, which -1 stands for.
    EXPECT_EQ(stage->LoadedScene()->BuildIndex(), -1);
    EXPECT_NE(Find("InA"), nullptr);
    EXPECT_EQ(engine->Scenes().ActiveScene().Name(), "A");
    // An object created without a parent goes to the active scene, so this also shows that the
    // additive load did not take that role.
    EXPECT_EQ(engine->CreateObject("Made")->OwnerScene()->Name(), "A");
}

TEST_F(SceneLoadingTest, AMissingSceneFileOrIndexIsAnErrorAndTheLoadEnds) {
    engine::LogCapture log;
    auto missing = engine->Scenes().LoadAsync("Scenes/Nowhere", engine::LoadSceneMode::Additive);
    engine->RunFrame();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    std::string unreadable = (assets.Root() / "Scenes/Nowhere.json").string() + ": cannot be read";
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, unreadable));
    EXPECT_EQ(missing->Error(), unreadable);

    // No frame runs here: a bad index has already failed when LoadAsync returns, and the caller
    // still gets an operation that carries the error.
    auto outOfRange = engine->Scenes().LoadAsync(7);
    EXPECT_TRUE(outOfRange->Failed());
    std::string notListed = "scene with build index 7 is not in the build's scene list";
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, notListed));
    EXPECT_EQ(outOfRange->Error(), notListed);
}

TEST_F(SceneLoadingTest, AHeadlessReadTakesTheSetNumberOfFrameBoundariesEveryTime) {
    for (int readFrames : {1, 4}) {
        engine->Scenes().SetHeadlessReadFrames(readFrames);
        auto operation = engine->Scenes().LoadAsync("Scenes/Stage1", engine::LoadSceneMode::Additive);
        // With 4 read frames, boundaries 1 to 3 leave progress at 0 and the fourth reads and
        // activates. With 1 this loop does not run at all.
        for (int frame = 1; frame < readFrames; ++frame) {
            engine->RunFrame();
            EXPECT_FLOAT_EQ(operation->Progress(), 0.0f) << readFrames << " frames, boundary " << frame;
        }
        engine->RunFrame();
        EXPECT_TRUE(operation->IsDone()) << readFrames;
        EXPECT_FALSE(operation->Failed()) << readFrames;
        EXPECT_EQ(operation->Error(), "");
    }
}

TEST_F(SceneLoadingTest, FindFirstSkipsInactiveObjectsAndSearchesKeptAliveFirst) {
    engine->Scenes().LoadAsync(0);
    engine->RunFrame();
    engine::SceneObject* kept = engine->CreateObject("Kept");
    kept->AddComponent<Marker>();
    engine->Scenes().KeepAlive(*kept);
    // InA got its Marker earlier, yet the kept-alive object is found first.
    EXPECT_EQ(&engine->Scenes().FindFirst<Marker>()->Owner(), kept);
    kept->SetActive(false);
    EXPECT_EQ(engine->Scenes().FindFirst<Marker>()->Owner().Name(), "InA");
}

TEST_F(SceneLoadingTest, AHeldLoadBuildsWithTheComponentTypesRegisteredBeforeItIsActivated) {
    assets.Write("Scenes/Stage1.json", R"({"objects": [{"name": "Road", "components": [{"type": "Later"}]}]})");
    auto operation = engine->Scenes().LoadAsync("Scenes/Stage1", engine::LoadSceneMode::Single);
    operation->SetAllowActivation(false);
    engine->RunFrame();
    // Reaching 0.9 with a type nobody registered shows that reading does not look up component
    // types; building does.
    ASSERT_FLOAT_EQ(operation->Progress(), 0.9f);

    // Read while the type was unknown; built after it was registered.
    engine->Registry().Register<Later>("Later");
    operation->SetAllowActivation(true);
    engine->RunFrame();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed()) << operation->Error();
    ASSERT_NE(Find("Road"), nullptr);
    EXPECT_NE(Find("Road")->GetComponent<Later>(), nullptr);
}

TEST_F(SceneLoadingTest, AListedSceneLoadedAgainFollowsItsFileAndTheRegisteredTypes) {
    engine::LogCapture log;
    // One frame is enough for a whole load here, because these headless reads end at the first
    // boundary.
    auto load = [this] {
        auto operation = engine->Scenes().LoadAsync(0);
        engine->RunFrame();
        return operation;
    };
    ASSERT_FALSE(load()->Failed());
    ASSERT_NE(Find("InA"), nullptr);

    // The same length, another name: nothing of the first read may show.
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "InX", "components": [{"type": "Marker"}]},
                                                   {"name": "Shared", "children": [{"name": "Manager"}]}]})");
    ASSERT_FALSE(load()->Failed());
    EXPECT_NE(Find("InX"), nullptr);
    EXPECT_EQ(Find("InA"), nullptr);

    // A broken file fails each load, with one error each time.
    assets.Write("Scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Later"}]}]})");
    const std::vector<std::string> unknown{"Scenes/A.json: object 'InA', component 'Later': unknown component type"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared for each attempt, since the whole list of error texts is compared and an extra
        // error would count as a failure.
        log.Clear();
        EXPECT_TRUE(load()->Failed()) << attempt;
        EXPECT_EQ(log.Texts(engine::LogKind::Error), unknown) << attempt;
    }
    // A failed single load leaves the scenes already loaded in place.
    EXPECT_NE(Find("InX"), nullptr);

    // The same text builds once its type is registered.
    engine->Registry().Register<Later>("Later");
    // The file has not changed since the two failures, so a failed result must not be remembered
    // for its text.
    EXPECT_FALSE(load()->Failed());
    EXPECT_NE(Find("InA"), nullptr);
    EXPECT_EQ(Find("InX"), nullptr);
}

TEST_F(SceneLoadingTest, AWindowedLoadTakesTheSceneReadAheadOnceAndAHeadlessLoadReadsAtItsBoundary) {
    // The last argument, false, makes this manager windowed. It borrows the engine's loader but
    // keeps its own scenes.
    engine::SceneManager windowed(assets.Root(), {"Scenes/A", "Scenes/B"}, false);
    windowed.SetLoader(&engine->Loader());
    windowed.ReadAhead(1);
    auto first = windowed.LoadAsync(1);
    ActivateUntilDone(windowed, *first);
    ASSERT_FALSE(first->Failed());
    EXPECT_EQ(first->LoadedScene()->Roots().front()->Name(), "InB");

    // The read made ahead was taken by that load: the next one reads the file as it is now.
    assets.Write("Scenes/B.json", R"({"objects": [{"name": "InC"}]})");
    auto second = windowed.LoadAsync(1);
    ActivateUntilDone(windowed, *second);
    ASSERT_FALSE(second->Failed());
    EXPECT_EQ(second->LoadedScene()->Roots().front()->Name(), "InC");
    windowed.UnloadAll();

    // A headless run reads nothing ahead, so a load always takes the same frames.
    engine->Scenes().ReadAhead(1);
    assets.Write("Scenes/B.json", R"({"objects": [{"name": "InD"}]})");
    auto headless = engine->Scenes().LoadAsync(1);
    // Progress is still 0 after ReadAhead. As the file was rewritten after that call, finding InD
    // proves that the read took place at the boundary.
    EXPECT_FLOAT_EQ(headless->Progress(), 0.0f);
    engine->RunFrame();
    EXPECT_TRUE(headless->IsDone());
    EXPECT_NE(Find("InD"), nullptr);
}

TEST_F(SceneLoadingTest, BetweenBoundariesOnlyALoadReadAndAllowedActivatesAndAHeadlessReadWaitsForItsBoundary) {
    // Windowed: the worker's read is taken whenever it is done; the load joins once let go.
    engine::SceneManager windowed(assets.Root(), {"Scenes/A", "Scenes/B"}, false);
    windowed.SetLoader(&engine->Loader());
    auto held = windowed.LoadAsync(1);
    held->SetAllowActivation(false);
    while (held->Progress() < 0.9f) {
        // The call reports whether a load was activated, so it stays false while this one is held,
        // even once its read has been taken.
        EXPECT_FALSE(windowed.ActivateLoadsReadyNow());
        std::this_thread::yield();
    }
    EXPECT_FALSE(held->IsDone());
    held->SetAllowActivation(true);
    EXPECT_TRUE(windowed.ActivateLoadsReadyNow());
    EXPECT_TRUE(held->IsDone());
    windowed.UnloadAll();

    // Headless: nothing is read between boundaries, held or not.
    engine::SceneManager& headless = engine->Scenes();
    auto first = headless.LoadAsync(0);
    first->SetAllowActivation(false);
    auto stage = headless.LoadAsync("Scenes/Stage1", engine::LoadSceneMode::Additive);
    // Stage is allowed to activate but is still unread, so nothing can join between boundaries.
    EXPECT_FALSE(headless.ActivateLoadsReadyNow());
    EXPECT_FLOAT_EQ(first->Progress(), 0.0f);
    EXPECT_FLOAT_EQ(stage->Progress(), 0.0f);
    // One boundary reads both loads. The held one ahead of it does not stop stage from being
    // activated.
    engine->RunFrame();
    EXPECT_TRUE(stage->IsDone());
    EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
    first->SetAllowActivation(true);
    // Once read and allowed, a headless load can join without waiting for another boundary.
    EXPECT_TRUE(headless.ActivateLoadsReadyNow());
    EXPECT_TRUE(first->IsDone());
    EXPECT_NE(Find("InA"), nullptr);
}

}  // namespace
