#include "engine/physics/SphereCollider.h"
#include "game/action/ActionCollider.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;

class ActionColliderWorld : public ::testing::Test {
protected:
    ActionColliderWorld() : e(MakeEngine(assets)) {
        static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.02f);
        engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {4, 4, 4});
        volume = zone->GetComponent<engine::BoxCollider>();
        action = zone->AddComponent<game::ActionCollider>();
        action->SetCollider(volume);
        mover = e->CreateObject("Mover");
        mover->Node().SetLocalPosition({10, 0, 0});
        mover->AddComponent<engine::RigidBody>()->SetKinematic(true);
        mover->AddComponent<engine::SphereCollider>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e->RunFrame();
    }
    void PassThrough() {
        mover->Node().SetLocalPosition({0, 0, 0});
        Steps(3);
        mover->Node().SetLocalPosition({10, 0, 0});
        Steps(1);
    }
    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
    engine::BoxCollider* volume = nullptr;
    game::ActionCollider* action = nullptr;
    engine::SceneObject* mover = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ActionColliderWorld, CallsEachSetCallbackWithTheOtherCollider) {
    action->SetEnterAction([this](engine::Collider& c) { calls.push_back("enter " + c.Owner().Name()); });
    action->SetStayAction([this](engine::Collider& c) { calls.push_back("stay " + c.Owner().Name()); });
    action->SetExitAction([this](engine::Collider& c) { calls.push_back("exit " + c.Owner().Name()); });
    PassThrough();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Mover", "stay Mover", "stay Mover", "exit Mover"}));
}

TEST_F(ActionColliderWorld, WithoutCallbacksContactsHaveNoEffect) {
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("enter"); });
    action->ResetEnterAction();
    PassThrough();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionColliderWorld, ASecondCallbackReplacesTheFirst) {
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("first"); });
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("second"); });
    PassThrough();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(ActionColliderWorld, ADisabledVolumeRunsNoCallbacks) {
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("enter"); });
    action->SetColliderEnabled(false);
    EXPECT_FALSE(volume->Enabled());
    EXPECT_TRUE(action->Enabled()) << "the component itself stays enabled";
    PassThrough();
    EXPECT_TRUE(calls.empty());
    action->SetColliderEnabled(true);
    PassThrough();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter"}));
}

}  // namespace
