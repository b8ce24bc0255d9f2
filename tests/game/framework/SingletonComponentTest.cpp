/*
 * Checks how SingletonComponent keeps its one instance while components are added and destroyed.
 * Instance() gives the registered component; when that is gone it searches again, and logs an
 * error if it finds nothing. The tests run a frame after a removal before they look at its result.
 */
#include "engine/core/Log.h"
#include "game/framework/SingletonComponent.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

class Manager : public game::SingletonComponent<Manager> {};
class Helper : public engine::Component {};

class SingletonComponentTest : public ::testing::Test {
protected:
    testing_support::TempAssets assets;
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine(assets.Root());
    engine::LogCapture log;
};

TEST_F(SingletonComponentTest, ASecondInstanceRemovesOnlyItselfWhileTheFirstIsRegistered) {
    engine::SceneObject* first = engine->CreateObject("First");
    Manager* original = first->AddComponent<Manager>();
    engine->Scenes().KeepAlive(*first);
    EXPECT_EQ(Manager::Instance(), original);

    engine::SceneObject* second = engine->CreateObject("Second");
    second->AddComponent<Helper>();
    // A handle turns false once its component is gone, so the removed duplicate can be checked
    // without using a dangling pointer.
    engine::Handle<Manager> duplicate(second->AddComponent<Manager>());
    engine->RunFrame();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(engine->Scenes().FindByName("Second"), second);  // its object stays
    EXPECT_NE(second->GetComponent<Helper>(), nullptr);
    EXPECT_EQ(Manager::Instance(), original);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(SingletonComponentTest, AfterItsSceneIsGoneTheNextReadSearchesAgain) {
    engine::SceneObject* object = engine->CreateObject("Old");
    object->AddComponent<Manager>();
    ASSERT_NE(Manager::Instance(), nullptr);
    object->Destroy();
    engine->RunFrame();

    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogKind::Error, "Type : Manager"), 1);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogKind::Error, "Type : Manager"), 2);  // once per read that finds nothing

    // A failed search is not remembered: the new component is found although the two reads before
    // it gave null.
    Manager* fresh = engine->CreateObject("New")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), fresh);
}

}  // namespace
