/*
 * Drives scene loads through the manager in a temporary project of four small scenes and watches
 * the result through a recording entry component and the captured log. Load only marks the manager
 * as loading; the next frame closes open dialogs, brings in the scene, finds its entry and hands
 * it the argument. Loading ends after the entry's Initialize, so a scene that yields no entry
 * leaves the manager busy and later loads are refused.
 */
#include "engine/core/Log.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/title/DialogManager.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

using game::SceneArgument;

// The scene load creates this component, so the test has no pointer to it and reads static members
// instead. They outlive both the scene and the test, which is why SetUp resets the count and the
// argument.
struct Entry : game::SceneTransitionBase {
    inline static int initializations = 0;
    inline static SceneArgument received;
    inline static bool wasLoading = false;
    void Initialize(SceneArgument argumentBase) override {
        ++initializations;
        received = argumentBase;
        wasLoading = game::SceneTransitionManager::Instance()->IsLoading();
    }
};

// A second argument class for ConvertArg to reject.
struct OtherArgument : game::SceneArgumentBase {};

struct TestDialog : game::DialogBase {
    void Initialize(game::DialogArgument) override {}
    void OnCloseEvent() override {}
};

class SceneTransitionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Entry::initializations = 0;
        Entry::received.reset();
        assets.Write("Scenes/Boot.json", R"({"objects": [{"name": "Boot"}]})");
        assets.Write("Scenes/Loading.json", R"({"objects": []})");
        // Setup has an object but no entry component, while InGame carries one; the tests choose
        // between success and failure by choosing the scene.
        assets.Write("Scenes/Setup.json", R"({"objects": [{"name": "NoEntry"}]})");
        assets.Write("Scenes/InGame.json", R"({"objects": [{"name": "Entry", "components": [{"type": "Entry"}]}]})");
        engine = testing_support::MakeEngine(assets.Root());
        // The types must be registered before a scene or template that names them is loaded.
        engine->Registry().Register<Entry>("Entry");
        engine->Registry().Register<TestDialog>("TestDialog");
        engine::SceneObject* managers = engine->CreateObject("Managers");
        manager = managers->AddComponent<game::SceneTransitionManager>();
        dialogs = managers->AddComponent<game::DialogManager>();
        // Loading replaces the scene, and the managers have to outlive that or the two pointers
        // above would dangle.
        engine->Scenes().KeepAlive(*managers);
    }

    // Declared before the engine so that it is destroyed after it. The log, declared last, already
    // exists when SetUp runs and so captures its messages too.
    testing_support::TempAssets assets{R"(["Scenes/Boot", "Scenes/Loading", "Scenes/Setup", "Scenes/InGame"])"};
    std::unique_ptr<engine::Engine> engine;
    game::SceneTransitionManager* manager = nullptr;
    game::DialogManager* dialogs = nullptr;
    engine::LogCapture log;
};

TEST_F(SceneTransitionManagerTest, LoadsInitialisesTheEntryOnceWithTheArgumentAndEndsIdle) {
    engine::ObjectTemplate dialogTemplate(
        engine::Json::parse(R"({"name": "Dialog", "components": [{"type": "TestDialog"}]})"), "Dialog");
    game::DialogBase* dialog = dialogs->Create(dialogTemplate, nullptr);
    ASSERT_NE(dialog, nullptr);
    // A handle turns false when its object is destroyed, which the raw dialog pointer could not
    // show.
    engine::Handle<engine::SceneObject> dialogHandle(&dialog->Owner());
    auto argument = std::make_shared<game::ResultSceneArgument>();

    manager->Load(game::SceneBuildIndex::InGameScene, argument);
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_FLOAT_EQ(manager->LoadProgress(), 0.0f);
    engine->RunFrame();
    EXPECT_FALSE(dialogHandle);  // open dialogs went before the scene
    EXPECT_EQ(Entry::initializations, 1);
    EXPECT_EQ(Entry::received, argument);
    EXPECT_TRUE(Entry::wasLoading);  // Initialize runs while still loading
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FLOAT_EQ(manager->LoadProgress(), 1.0f);

    // Reloading the same scene: a fresh entry, initialised once more.
    manager->Load(game::SceneBuildIndex::InGameScene, nullptr);
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    EXPECT_EQ(Entry::initializations, 2);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(SceneTransitionManagerTest, ASecondLoadInTheSameFrameIsDroppedWithAlreadyLoading) {
    manager->Load(game::SceneBuildIndex::InGameScene, nullptr);
    // Setup has no entry, so the single initialization and the Entry object below prove that the
    // first request won.
    manager->Load(game::SceneBuildIndex::SetupScene, nullptr);
    EXPECT_EQ(log.Count(engine::LogKind::Error, "already loading"), 1);
    engine->RunFrame();
    EXPECT_EQ(Entry::initializations, 1);
    EXPECT_NE(engine->Scenes().FindByName("Entry"), nullptr);
}

TEST_F(SceneTransitionManagerTest, ASceneWithoutEntryLeavesTheManagerLoadingForGood) {
    manager->Load(game::SceneBuildIndex::SetupScene, nullptr);
    engine->RunFrame();
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "SceneManager not found"));
    EXPECT_TRUE(manager->IsLoading());
    // InGame would load without trouble, so the refusal comes from the loading state and not from
    // the scene asked for.
    manager->Load(game::SceneBuildIndex::InGameScene, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "already loading"));
}

TEST_F(SceneTransitionManagerTest, AFailedLoadDoesNotInitialiseTheOldScenesEntry) {
    manager->Load(game::SceneBuildIndex::InGameScene, nullptr);
    engine->RunFrame();
    // The component type is not registered, so the same scene now fails to load. The entry of the
    // first load must not be taken for the new one: the count stays at 1.
    assets.Write("Scenes/InGame.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    manager->Load(game::SceneBuildIndex::InGameScene, nullptr);
    engine->RunFrame();
    EXPECT_EQ(Entry::initializations, 1);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "SceneManager not found"));
}

TEST_F(SceneTransitionManagerTest, ConvertArgAcceptsOnlyItsOwnClass) {
    auto result = std::make_shared<game::ResultSceneArgument>();
    EXPECT_EQ(game::SceneTransitionBase::ConvertArg<game::ResultSceneArgument>(result), result);
    EXPECT_TRUE(log.Messages().empty());

    // A null argument is rejected like a foreign class, and the message puts the word null where
    // the class name would stand.
    EXPECT_EQ(game::SceneTransitionBase::ConvertArg<game::ResultSceneArgument>(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "null is different arg"));
    EXPECT_EQ(game::SceneTransitionBase::ConvertArg<game::ResultSceneArgument>(std::make_shared<OtherArgument>()),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "OtherArgument is different arg"));
}

}  // namespace
